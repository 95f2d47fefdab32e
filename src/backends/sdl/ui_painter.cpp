/*
 * Draws lists of items, bottom to top, while repainting as little as it can. Paint either redraws
 * one changed region, puts a kept picture of the unchanged bottom back, or draws the list from its
 * topmost screen-covering item. Items pass through PaintItems, which clips each one and hands it
 * to PaintText or PaintQuad; both place quads through Placed. On the software renderer,
 * see-through fills and kept layers go straight into the window's surface. EndFrame must close
 * each paint, because scaled copies live or die by the sets of what was drawn this frame and last.
 */
#include "backends/sdl/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "backends/sdl/picture_textures.h"
#include "backends/sdl/pixel_blend.h"
#include "backends/sdl/sdl_font.h"
#include "platform/ui/text_layout.h"

namespace pw {

namespace {

// A drawn side in whole window pixels for the pictures' sizing (0 would mean "its own
// size"): at least 1.
int DrawnSide(float v) {
    // Rounded up so that the picture is not asked for smaller than it shows: 99.2 gives 100. The
    // limit keeps the cast within range, and a NaN fails the comparison and gives 1.
    return v > 1 ? static_cast<int>(std::min(std::ceil(v), 16384.0f)) : 1;
}

constexpr float RAD_TO_DEG = 57.29577951308232f;

// Clamped before scaling, so colours multiplied or blended past 1 do not wrap. 0.5 gives 127.5 and
// so 128; an alpha of 0.001 gives 0. Fill and OwnBlendOf test these rounded bytes, not the floats,
// to tell invisible and solid colours apart.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Alpha is multiplied along with the colour, so a white, solid tint changes nothing. The product
// is not clamped here; Byte does that at the end.
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void Vertex(SDL_Vertex& v, Vector2 p, Color c, float u, float t) {
    v.position = {p.x, p.y};
    v.color = ToSdl(c);
    v.tex_coord = {u, t};
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Opaque fills and copies need no blending, which in software is many times faster.
SDL_BlendMode BlendFor(bool opaque) {
    return opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

bool SameBox(const Letterbox& a, const Letterbox& b) {
    return a == b;
}

// How many items at the bottom of the two lists draw the same.
std::size_t CommonBottom(const DrawList& a, const DrawList& b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    // Which element an item came from does not matter, only what it draws.
    while (i < n && static_cast<const DrawLook&>(a[i]) == static_cast<const DrawLook&>(b[i]))
        ++i;
    return i;
}

}  // namespace

// A quad as a rectangle: the output position of its top-left corner, its edge
// directions, size and angle. `mirrored` when its corners run the other way round (a
// negative scale), drawn flipped.
struct UiPainter::Placed {
    Vector2 topLeft;
    Vector2 across, down;  // unit vectors along the top and the left edge
    float width = 0, height = 0;
    float angle = 0;  // degrees, clockwise on the screen
    bool mirrored = false;

    // Corners come in the order bottom left, top left, top right, bottom right. The fourth is not
    // read, so the quad is taken for a rectangle. Bottom left (10, 60), top left (10, 20) and top
    // right (110, 20) in the output give width 100, height 40 and angle 0.
    static Placed From(const std::array<Vector2, 4>& reference, const Letterbox& box) {
        Placed p;
        const Vector2 bl = box.ToOutput(reference[0]);
        const Vector2 tl = box.ToOutput(reference[1]);
        const Vector2 tr = box.ToOutput(reference[2]);
        p.topLeft = tl;
        p.width = Length(tr - tl);
        p.height = Length(bl - tl);
        // A side without length has no direction, and dividing by it would spread infinities.
        // Callers that draw items test empty() before using these vectors.
        if (p.width > 0) p.across = (tr - tl) * (1 / p.width);
        if (p.height > 0) p.down = (bl - tl) * (1 / p.height);
        p.angle = std::atan2(tr.y - tl.y, tr.x - tl.x) * RAD_TO_DEG;
        // The output's y runs downwards, so a quad the right way round gives a positive product:
        // 100 * 40 in the example above. With top left and top right swapped it is -100 * 40,
        // which means mirrored.
        const float cross = (tr.x - tl.x) * (bl.y - tl.y) - (tr.y - tl.y) * (bl.x - tl.x);
        p.mirrored = cross < 0;
        return p;
    }
    bool empty() const { return width < 0.01f || height < 0.01f; }
    // The output pixels an upright fill covers, as SDL's software renderer takes them.
    SDL_Rect Pixels() const {
        // Position and size are cut off separately, not the far edge: x 10.7 with width 5.9 covers
        // pixels 10 to 14. A fill thinner than a pixel still gets one.
        return {static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                std::max(static_cast<int>(width), 1), std::max(static_cast<int>(height), 1)};
    }
    // A quad turned by a quarter or a half is not upright, although its sides are parallel to the
    // screen's. The direct pixel paths rely on this.
    bool upright() const { return std::fabs(angle) < 0.01f && !mirrored; }

    // Draws the part of the quad at (x, y, w, h), in its own pixels from its top left.
    void Copy(SDL_Renderer* r, SDL_Texture* texture, float x, float y, float w, float h) const {
        if (upright()) {
            SDL_FRect dst{topLeft.x + x, topLeft.y + y, w, h};
            SDL_RenderCopyF(r, texture, nullptr, &dst);
            return;
        }
        // A mirrored quad is its turned rectangle flipped top to bottom.
        const Vector2 centre = topLeft + across * (x + w / 2) + down * (y + h / 2);
        // With no centre given, SDL turns the rectangle about its own middle, so it is laid out
        // unturned around the part's true centre. A quad flipped left to right has its top edge
        // pointing left, an angle of 180; that turn and the vertical flip together leave just the
        // left-right flip.
        SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        SDL_RenderCopyExF(r, texture, nullptr, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
};

// Whether the item hides everything below it on the screen. FirstVisible leaves out what lies
// under such an item, so a wrong yes would make things vanish, while a wrong no costs only time.
// Text, clipped items and see-through tints are therefore refused at once.
bool UiPainter::CoversScreen(const DrawItem& item, const Letterbox& box) {
    if (item.kind == DrawItem::Kind::Text || item.clipped || item.color.a < 1) return false;
    const Placed p = Placed::From(item.corners, box);
    const Rect screen = box.screen();
    // Half a pixel of slack absorbs rounding in the letterbox: on a screen from 0 to 1280, a quad
    // from 0.4 to 1279.6 still covers.
    if (!p.upright() || p.topLeft.x > screen.x + 0.5f || p.topLeft.y > screen.y + 0.5f ||
        p.topLeft.x + p.width < screen.xMax() - 0.5f ||
        p.topLeft.y + p.height < screen.yMax() - 0.5f)
        return false;
    if (item.picture.empty()) return item.kind == DrawItem::Kind::Image;
    const PictureTextures::Entry& e =
        _pictures.Find(item.picture, DrawnSide(p.width), DrawnSide(p.height));
    // A picture keeping its aspect may leave bars beside it, so it does not count, however opaque
    // it is.
    return e.texture && !item.preserveAspect && (e.opaque || (e.uniform && e.a == 255));
}

void UiPainter::Fill(const Placed& p, const std::array<Vector2, 4>& corners, Color color,
                     const Letterbox& box) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    // A see-through upright fill is blended by hand into the window's pixels when they can be
    // reached. OwnBlendOf describes this same fill for RestoreKeptLayers, so the two must agree on
    // area and colour, or an item would change its look between paints.
    if (c.a < 255 && p.upright())
        if (SDL_Surface* window = WindowPixels()) {
            SDL_Rect clip{0, 0, window->w, window->h};
            // Writing to the surface goes past the renderer, whose clip would not hold here; the
            // rectangle is cut to it by hand.
            if (SDL_RenderIsClipEnabled(_renderer)) SDL_RenderGetClipRect(_renderer, &clip);
            OwnBlend blend{p.Pixels(), c};
            SDL_IntersectRect(&blend.area, &clip, &blend.area);
            Blend(window, blend, nullptr);
            return;
        }
    if (p.upright()) {
        SDL_SetRenderDrawBlendMode(_renderer, BlendFor(c.a == 255));
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_FRect r{p.topLeft.x, p.topLeft.y, p.width, p.height};
        SDL_RenderFillRectF(_renderer, &r);
        // Solid fills switch blending off, so it is switched on again for whatever draws next.
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        Vertex(v[i], box.ToOutput(corners[i]), color, 0, 0);
    // Two triangles sharing the diagonal from bottom left to top right. They use the four real
    // corners rather than the rectangle in Placed, so a skewed quad keeps its shape.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, nullptr, v, 4, indices, 6);
}

// During a region repaint the clip is also cut to the region. Items reaching past it would
// otherwise draw a second time over pixels kept from the last paint, and see-through ones would
// grow denser.
void UiPainter::SetClip(const DrawItem& item, const Letterbox& box) {
    SDL_Rect r = ClipFor(item, box);
    // Outside the region: a pixel off the window, which clips everything away (an empty
    // rectangle might turn clipping off).
    if (_inRegion && !SDL_IntersectRect(&r, &_region, &r)) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(_renderer, &r);
}

SDL_Rect UiPainter::ClipFor(const DrawItem& item, const Letterbox& box) {
    Rect area = box.screen();
    if (item.clipped) {
        const Rect c = box.ToOutput(item.clip);
        const float x0 = std::max(area.x, c.x), y0 = std::max(area.y, c.y);
        const float x1 = std::min(area.xMax(), c.xMax()), y1 = std::min(area.yMax(), c.yMax());
        area = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // Rounded outwards, so that a partly covered edge pixel stays drawable: 10.3 to 20.2 becomes
    // 10 to 21, a width of 11. Size is taken from the rounded edges, since rounding it alone could
    // lose the last pixel.
    SDL_Rect r{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
               static_cast<int>(std::ceil(area.xMax())) - static_cast<int>(std::floor(area.x)),
               static_cast<int>(std::ceil(area.yMax())) - static_cast<int>(std::floor(area.y))};
    return r;
}

// The window's pixels for direct reading and writing, or null when that cannot be done. Null is an
// ordinary answer: Fill then draws through SDL, and Paint does without regions and kept layers.
SDL_Surface* UiPainter::WindowPixels() const {
    // With a render target set, drawing goes into a texture, and writing to the window would land
    // in the wrong place.
    if (_kind != RendererKind::Software || SDL_GetRenderTarget(_renderer)) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(_renderer);
    // The surface the software renderer draws a window into is the window's own.
    SDL_Surface* pixels = window ? SDL_GetWindowSurface(window) : nullptr;
    int w = 0, h = 0;
    // Rows are handled as 32-bit values without locking, and output positions are used as surface
    // positions. Any other pixel size, a surface that needs locking or a different output size
    // rules that out.
    if (!pixels || pixels->format->BytesPerPixel != 4 || SDL_MUSTLOCK(pixels) ||
        SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w != pixels->w || h != pixels->h)
        return nullptr;
    return pixels;
}

// The single see-through rectangle that the item comes down to, or nothing if it needs another way
// of drawing. This lets RestoreKeptLayers blend it while copying the layers below, in one pass
// over the pixels. The area may be empty after clipping.
std::optional<UiPainter::OwnBlend> UiPainter::OwnBlendOf(const DrawItem& item,
                                                         const Letterbox& box) {
    // As PaintQuad draws it.
    if (item.kind == DrawItem::Kind::Text || item.color.a <= 0) return std::nullopt;
    const Placed p = Placed::From(item.corners, box);
    if (p.empty() || !p.upright()) return std::nullopt;
    Color color = item.color;
    if (item.picture.empty()) {
        if (item.kind != DrawItem::Kind::Image) return std::nullopt;
    } else {
        const PictureTextures::Entry& e =
            _pictures.Find(item.picture, DrawnSide(p.width), DrawnSide(p.height));
        if (!e.texture || !e.uniform || item.preserveAspect) return std::nullopt;
        // A picture of one colour is just a tinted fill: its alpha of 128 under a tint alpha of
        // 0.5 makes 64.
        color = Times({e.r / 255.0f, e.g / 255.0f, e.b / 255.0f, e.a / 255.0f}, color);
    }
    const SDL_Color c = ToSdl(color);
    // An alpha of 0 draws nothing and 255 needs no blending, so both are left to the ordinary
    // path.
    if (c.a == 0 || c.a == 255) return std::nullopt;
    OwnBlend blend{p.Pixels(), c};
    const SDL_Rect clip = ClipFor(item, box);
    SDL_IntersectRect(&blend.area, &clip, &blend.area);
    return blend;
}

// Blends one colour over a rectangle of the window. With `under`, the whole window is rewritten
// from that picture and the colour is blended over it on the way; without, rows outside the
// rectangle stay untouched and the others blend over themselves.
void UiPainter::Blend(SDL_Surface* window, const OwnBlend& blend, const std::uint32_t* under) {
    // What SDL has queued lies under the rectangle: it must be in the pixels first.
    SDL_RenderFlush(_renderer);
    const std::uint32_t color =
        SDL_MapRGB(window->format, blend.color.r, blend.color.g, blend.color.b);
    SDL_Rect area = blend.area;
    // The loop below adds the area's edges to row pointers unchecked, so the area must lie within
    // the surface.
    const SDL_Rect all{0, 0, window->w, window->h};
    if (!SDL_IntersectRect(&area, &all, &area)) area = {0, 0, 0, 0};
    auto* bytes = static_cast<std::uint8_t*>(window->pixels);
    for (int y = 0; y < window->h; ++y) {
        // The surface's rows are pitch bytes apart, which may be more than their pixels take; the
        // rows of `under` follow one another without padding.
        auto* row = reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) *
                                                                 window->pitch);
        const std::uint32_t* from =
            under ? under + static_cast<std::ptrdiff_t>(y) * window->w : row;
        const bool inside = y >= area.y && y < area.y + area.h;
        if (!inside) {
            if (under) std::copy(from, from + window->w, row);
            continue;
        }
        if (under) {
            // The parts left and right of the rectangle are copied as they are. In a window 100
            // wide with the area at 20 and 30 wide, pixels 0 to 19 and 50 to 99 are copied and 20
            // to 49 blended.
            std::copy(from, from + area.x, row);
            std::copy(from + area.x + area.w, from + window->w, row + area.x + area.w);
        }
        // The alpha is passed apart from the colour, as SDL_MapRGB takes none.
        BlendRow(from + area.x, row + area.x, static_cast<std::size_t>(area.w), color,
                 blend.color.a);
    }
}

// A copy of the picture at exactly w by h, or null when the caller should scale the picture
// itself. A copy is made when the same size is drawn in a second frame running: 100 x 40 gives
// null at first, then a new copy, then the stored one. A picture that grows a little each frame so
// never pays for copies it would use once.
SDL_Texture* UiPainter::ScaledCopy(const std::string& name, SDL_Texture* picture, int w, int h) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    const SizeKey key{picture, w, h};
    // Noted before the lookup, even when null is returned: EndFrame keeps a copy by this mark, and
    // the next frame learns from it that the size was drawn before.
    _drawnThisFrame.insert(key);
    if (auto it = _scaled.find(key); it != _scaled.end()) return it->second.texture;
    if (!_drawnLastFrame.count(key)) return nullptr;
    SDL_Texture* copy =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, copy);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    // The picture's own pixels, alpha included, scaled smoothly once.
    Uint8 r, g, b, a;
    // The texture may carry a tint from an earlier draw. The copy must hold untinted pixels,
    // because PaintQuad tints it anew each time; the old values are put back afterwards.
    SDL_GetTextureColorMod(picture, &r, &g, &b);
    SDL_GetTextureAlphaMod(picture, &a);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    // Without blending, alpha is copied as it stands. Blending onto the transparent target would
    // multiply the colour by it here, and again when the copy is drawn.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(_renderer, picture, nullptr, nullptr);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(picture, r, g, b);
    SDL_SetTextureAlphaMod(picture, a);
    SDL_SetRenderTarget(_renderer, previous);
    // The name goes along because HandOverSettledCopies must tell the picture store which picture
    // the copy belongs to.
    _scaled.emplace(key, Scaled{copy, name});
    return copy;
}

// Ends a paint. Copies not drawn in it are destroyed, so the map holds what the latest frame used.
void UiPainter::EndFrame() {
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        if (_drawnThisFrame.count(it->first)) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = _scaled.erase(it);
    }
    // This must come before the swap, since it reads which sizes this frame drew.
    HandOverSettledCopies();
    _drawnLastFrame.swap(_drawnThisFrame);
    _drawnThisFrame.clear();
}

void UiPainter::HandOverSettledCopies() {
    // A picture drawn at two sizes at once keeps its own texture.
    std::map<SDL_Texture*, int> sizes;
    // The set holds each size once, so a picture drawn three times at one size counts 1.
    for (const SizeKey& key : _drawnThisFrame)
        ++sizes[std::get<0>(key)];
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        const auto& [picture, w, h] = it->first;
        int pw = 0, ph = 0;
        // Worth it when the copy has at most half the picture's pixels. For a 200 x 200 picture,
        // 100 x 100 passes (20000 against 40000) and 150 x 150 does not (45000). The products are
        // made in 64 bits so that large sides do not overflow.
        const bool worth = sizes[picture] == 1 &&
                           SDL_QueryTexture(picture, nullptr, nullptr, &pw, &ph) == 0 &&
                           2LL * w * h <= static_cast<long long>(pw) * ph;
        if (worth &&
            _pictures.TakeSettledCopy(it->second.picture, picture, it->second.texture, w, h)) {
            // Erased without destroying the texture: once the picture store has taken it, it is no
            // longer this map's to free.
            it = _scaled.erase(it);
            continue;
        }
        ++it;
    }
}

// Destroys the scaled copies and forgets both frames' marks, so a size must again be drawn in two
// frames before it gets a copy. Kept layers go too.
void UiPainter::ForgetScaled() {
    DropKeptLayers();
    _kept.pixels = {};
    for (auto& [key, copy] : _scaled)
        SDL_DestroyTexture(copy.texture);
    _scaled.clear();
    _drawnLastFrame.clear();
    _drawnThisFrame.clear();
}

// Switching this off also ends region repaints, because Paint then does not ask for the window's
// pixels, which both need.
void UiPainter::SetKeepLayers(bool keep) {
    _keepLayers = keep;
    if (!keep) DropKeptLayers();
}

// The pixels and the list of copies stay behind, but are read only while `valid` is set;
// KeepLayers fills them afresh.
void UiPainter::DropKeptLayers() {
    _kept.valid = false;
    _kept.items = 0;
}

// Whether the last paint already looks like this list in this box. It is false before the first
// paint. The sizes are compared first, as CommonBottom stops at the shorter list and would miss
// items added on top. What lies under the list is not looked at.
bool UiPainter::Shows(const DrawList& list, const Letterbox& box) const {
    return _paintedAny && SameBox(box, _paintedBox) && list.size() == _painted.size() &&
           CommonBottom(list, _painted) == list.size();
}

// The topmost item that covers the screen; drawing can start there. If items 0, 3 and 7 cover, the
// answer is 7, so the search goes on after a hit. With none it is 0, and everything is drawn.
std::size_t UiPainter::FirstVisible(const DrawList& list, std::size_t count, const Letterbox& box) {
    std::size_t first = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (CoversScreen(list[i], box)) first = i;
    return first;
}

void UiPainter::PaintItems(const DrawList& list, std::size_t from, std::size_t to,
                           const Letterbox& box) {
    for (std::size_t i = from; i < to; ++i) {
        const DrawItem& item = list[i];
        SetClip(item, box);
        if (item.kind == DrawItem::Kind::Text) {
            PaintText(item, box);
        } else {
            PaintQuad(item, box);
        }
    }
    // The clip is taken off so that the next clear, or a draw outside the list, is not cut to the
    // last item's area.
    SDL_RenderSetClipRect(_renderer, nullptr);
}

// Saves the window as it looks with the first `count` items drawn, so it must be called between
// painting those and the next one. Queued drawing is flushed first, or it would be absent from the
// copy. Size and box are saved for Paint to check before reuse.
void UiPainter::KeepLayers(SDL_Surface* window, std::size_t count, const Letterbox& box) {
    SDL_RenderFlush(_renderer);
    _kept.width = window->w;
    _kept.height = window->h;
    _kept.pixels.resize(static_cast<std::size_t>(window->w) * window->h);
    const auto* bytes = static_cast<const std::uint8_t*>(window->pixels);
    for (int y = 0; y < window->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            bytes + static_cast<std::ptrdiff_t>(y) * window->pitch);
        std::copy(row, row + window->w,
                  _kept.pixels.begin() + static_cast<std::ptrdiff_t>(y) * window->w);
    }
    _kept.items = count;
    _kept.box = box;
    _kept.valid = true;
}

// Puts the kept picture back and, where possible, blends the item right above it in the same pass.
// The result says whether that item is done; Paint must then skip it, or it would be blended
// twice.
bool UiPainter::RestoreKeptLayers(SDL_Surface* window, const DrawItem* above,
                                  const Letterbox& box) {
    std::optional<OwnBlend> blend;
    if (above) blend = OwnBlendOf(*above, box);
    // An empty rectangle blends nothing: the copy alone.
    Blend(window, blend ? *blend : OwnBlend{{0, 0, 0, 0}, {}}, _kept.pixels.data());
    return blend.has_value();
}

SDL_Rect UiPainter::BoundsOf(const DrawItem& item, const Letterbox& box) {
    // Starts inside out, so the first point sets all four edges. Text without glyphs never does,
    // which is how the empty case is told below.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    auto take = [&](float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    auto quad = [&](const std::array<Vector2, 4>& corners) {
        for (const Vector2& c : corners) {
            const Vector2 o = box.ToOutput(c);
            take(o.x, o.y);
        }
    };
    if (item.kind == DrawItem::Kind::Text) {
        const float perSize = _font.loaded() ? _font.LineHeight(1) : 1;
        for (const DrawGlyph& g : item.glyphs) {
            quad(g.corners);
            // A glyph's picture runs from its box's top left as far as its ink does,
            // which may be past the box; turned, as far either way.
            const Placed p = Placed::From(g.corners, box);
            if (p.empty() || !_font.loaded()) continue;
            // The same size PaintText picks in software, so the glyph measured is the glyph drawn.
            const int size = static_cast<int>(std::lround(p.height / perSize));
            if (size < 1) continue;
            const SdlFont::Glyph& glyph = _font.GlyphAt(_renderer, g.character, size);
            const float reach = static_cast<float>(std::max(glyph.width, glyph.height)) *
                                (_kind == RendererKind::Software ? 1.0f : 2.0f);
            if (p.upright()) {
                take(p.topLeft.x + reach, p.topLeft.y + reach);
            } else {
                take(p.topLeft.x - reach, p.topLeft.y - reach);
                take(p.topLeft.x + reach, p.topLeft.y + reach);
            }
        }
    } else {
        quad(item.corners);
    }
    if (x1 < x0) return {0, 0, 0, 0};
    // A pixel round every side for rounding and smooth edges.
    SDL_Rect r{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
    // With x from 10.4 to 20.2, the rectangle starts at 9 and ends at 22, a width of 13.
    r.w = static_cast<int>(std::ceil(x1)) + 1 - r.x;
    r.h = static_cast<int>(std::ceil(y1)) + 1 - r.y;
    const SDL_Rect clip = ClipFor(item, box);
    if (!SDL_IntersectRect(&r, &clip, &r)) return {0, 0, 0, 0};
    return r;
}

// Whether drawing the item under a tighter clip leaves the same pixels inside it as drawing it
// whole. That is taken to hold for plain fills, upright unscaled copies and items that draw
// nothing. Scaled, turned or meshed ones are refused, and ChangedRegion then takes them in whole,
// so no seam shows at the region's edge.
bool UiPainter::ClipsExactly(const DrawItem& item, const Letterbox& box) {
    if (item.kind == DrawItem::Kind::Text) {
        for (const DrawGlyph& g : item.glyphs) {
            if (!Placed::From(g.corners, box).upright()) return false;
            const Color c0 = Times(g.colors[0], item.faceColor);
            for (int i = 1; i < 4; ++i)
                if (!(Times(g.colors[i], item.faceColor) == c0)) return false;  // a mesh
        }
        return true;
    }
    if (item.color.a <= 0) return true;
    const Placed p = Placed::From(item.corners, box);
    if (p.empty()) return true;
    if (!p.upright()) return false;
    if (item.picture.empty()) return true;
    if (!item.slice.empty() && !item.preserveAspect) return false;  // its parts are scaled
    const PictureTextures::Entry& e =
        _pictures.Find(item.picture, DrawnSide(p.width), DrawnSide(p.height));
    if (!e.texture || (e.uniform && !item.preserveAspect)) return true;
    float w = p.width, h = p.height;
    if (item.preserveAspect && e.width > 0 && e.height > 0) {
        const float fit = std::min(p.width / e.width, p.height / e.height);
        w = e.width * fit;
        h = e.height * fit;
    }
    // Fitted and rounded as in PaintQuad, so that the key found here is the one ScaledCopy will
    // look up.
    const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    if (e.width == iw && e.height == ih) return true;
    // Drawn from a copy at that size: one made already, or made in this paint.
    const SizeKey key{e.texture, iw, ih};
    return _scaled.count(key) || _drawnLastFrame.count(key);
}

// The rectangle to repaint for the new list to show, or nothing if there is no visible change or
// it is too large; Paint then goes on to its other ways. Items are compared place by place, so one
// inserted at the bottom makes those above it count as changed unless they look alike.
std::optional<SDL_Rect> UiPainter::ChangedRegion(const DrawList& list, std::size_t first,
                                                 const Letterbox& box) {
    const std::size_t n = std::max(list.size(), _painted.size());
    SDL_Rect region{0, 0, 0, 0};
    auto add = [&region](const SDL_Rect& r) {
        if (r.w <= 0 || r.h <= 0) return;
        if (region.w <= 0 || region.h <= 0) {
            region = r;
        } else {
            SDL_UnionRect(&region, &r, &region);
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        const bool inNew = i < list.size(), inOld = i < _painted.size();
        if (inNew && inOld &&
            static_cast<const DrawLook&>(list[i]) == static_cast<const DrawLook&>(_painted[i]))
            continue;
        // Both places count: where the old item must be wiped, and where the new one appears.
        if (inOld) add(BoundsOf(_painted[i], _paintedBox));
        if (inNew) add(BoundsOf(list[i], box));
    }
    if (region.w <= 0 || region.h <= 0) return std::nullopt;
    // What the region cuts through and does not clip exactly joins it whole.
    for (bool grew = true; grew;) {
        grew = false;
        // Repeated until a round adds nothing, since a grown region may cut an item already passed
        // over. It ends because an item once joined lies inside from then on. Items below `first`
        // are hidden and not drawn, so they need no room.
        for (std::size_t i = first; i < list.size(); ++i) {
            const SDL_Rect b = BoundsOf(list[i], box);
            SDL_Rect both;
            if (!SDL_IntersectRect(&b, &region, &both)) continue;
            if (both.w == b.w && both.h == b.h) continue;  // inside already
            if (ClipsExactly(list[i], box)) continue;
            SDL_UnionRect(&region, &b, &region);
            grew = true;
        }
    }
    const Rect screen = box.screen();
    if (static_cast<float>(region.w) * region.h > MAX_REGION_SHARE * screen.width * screen.height)
        return std::nullopt;
    return region;
}

// Draws the list and swaps it with the one painted before, so the caller gets the older items back
// in `list` and must not take them for what is on the screen.
void UiPainter::Paint(DrawList& list, const Letterbox& box, const Underlay& under) {
    SDL_Surface* window = _keepLayers ? WindowPixels() : nullptr;
    const std::size_t first = FirstVisible(list, list.size(), box);
    // Only what changed, when nothing but the list changed since the last paint.
    const bool repaintAll = _repaintAll;
    _repaintAll = false;
    // A region is wiped to black and rebuilt from the list alone, which would lose anything an
    // underlay draws. This way is therefore closed when there is one, or when what lies under has
    // changed.
    if (window && !repaintAll && _paintedAny && SameBox(box, _paintedBox) && !under.draw &&
        under.same)
        if (std::optional<SDL_Rect> region = ChangedRegion(list, first, box)) {
            SDL_RenderSetClipRect(_renderer, &*region);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
            SDL_RenderFillRect(_renderer, &*region);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            _region = *region;
            _inRegion = true;
            // The visible items are all gone through, not just those in the region; the clip
            // discards the rest. Scaled copies used elsewhere are thereby marked as drawn, and
            // EndFrame spares them.
            PaintItems(list, first, list.size(), box);
            _inRegion = false;
            // Kept layers hold the bottom as it was: still so, they stay (their copies
            // too); else they go.
            if (_kept.valid && CommonBottom(list, _painted) < _kept.items) DropKeptLayers();
            if (_kept.valid) _drawnThisFrame.insert(_kept.scaled.begin(), _kept.scaled.end());
            EndFrame();
            _painted.swap(list);
            _lastRegion = *region;
            ++_regionPaints;
            return;
        }
    // How far up the new list matches what is on the screen; 0 when that cannot be relied on.
    const std::size_t same = _paintedAny && under.same ? CommonBottom(list, _painted) : 0;
    std::size_t from = first;
    // Kept layers serve only a window of the same size, in the same box, whose kept items are all
    // unchanged.
    if (_kept.valid && (!window || !SameBox(box, _kept.box) || same < _kept.items ||
                        _kept.width != window->w || _kept.height != window->h))
        DropKeptLayers();
    // If an item at or above the kept ones covers the screen, they would be hidden, and putting
    // them back would be wasted.
    const bool restore = _kept.valid && _kept.items > first;
    // Kept layers put back cover the whole output, bars and all.
    if (!restore) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        if (under.draw) under.draw();
    }
    if (restore) {
        from = _kept.items;
        // The kept layers may be the whole list, so there may be no item above them to blend.
        if (RestoreKeptLayers(window, from < list.size() ? &list[from] : nullptr, box)) ++from;
        // Items in the kept picture are not drawn this time. Their scaled copies are marked as
        // used, or EndFrame would destroy them and a later full paint would have to start over.
        _drawnThisFrame.insert(_kept.scaled.begin(), _kept.scaled.end());
    } else if (window && !_kept.valid && same > first && same < list.size() && _paintedAny &&
               SameBox(box, _paintedBox)) {
        // The unchanged bottom is worth keeping when something visible lies in it and
        // something above it changes.
        const std::set<SizeKey> before = _drawnThisFrame;
        // In a list of 10 where item 7 is the first to differ, items 0 to 6 are drawn and saved,
        // then 7 to 9 go on top. If 7 differs again in a later whole paint, the saved picture
        // stands in for the first seven.
        PaintItems(list, first, same, box);
        KeepLayers(window, same, box);
        _kept.scaled.clear();
        std::set_difference(_drawnThisFrame.begin(), _drawnThisFrame.end(), before.begin(),
                            before.end(), std::inserter(_kept.scaled, _kept.scaled.end()));
        from = same;
    }
    PaintItems(list, from, list.size(), box);
    EndFrame();
    _painted.swap(list);
    _paintedBox = box;
    _paintedAny = true;
}

void UiPainter::PaintQuad(const DrawItem& item, const Letterbox& box) {
    if (item.color.a <= 0) return;
    Placed p = Placed::From(item.corners, box);
    if (p.empty()) return;
    if (item.picture.empty()) {
        // A GUI draw of no texture shows nothing; an image of no picture is its colour.
        if (item.kind == DrawItem::Kind::Image) Fill(p, item.corners, item.color, box);
        return;
    }
    // Keeping the aspect wins over slicing: such a picture is fitted whole.
    const bool sliced = !item.slice.empty() && !item.preserveAspect;
    float drawnW = p.width, drawnH = p.height;
    if (sliced) {
        // The corners want the picture at no less than the size they are drawn from.
        const DrawSlice& s = item.slice;
        // Sides 0 and 2 are left and right, 1 and 3 top and bottom. A corner taking 0.2 of a quad
        // 500 wide shows at 100 pixels; if it is 0.1 of the picture, the picture is wanted 1000
        // wide. A side of 0 has no corner and would divide by zero.
        for (int side : {0, 2})
            if (s.picture[side] > 0)
                drawnW = std::max(drawnW, s.quad[side] * p.width / s.picture[side]);
        for (int side : {1, 3})
            if (s.picture[side] > 0)
                drawnH = std::max(drawnH, s.quad[side] * p.height / s.picture[side]);
    }
    const PictureTextures::Entry& entry =
        _pictures.Find(item.picture, DrawnSide(drawnW), DrawnSide(drawnH));
    SDL_Texture* texture = entry.texture;
    if (!texture) return;
    if (entry.uniform && !item.preserveAspect) {
        const Color own{entry.r / 255.0f, entry.g / 255.0f, entry.b / 255.0f, entry.a / 255.0f};
        // One colour looks the same however it is stretched or sliced, so a plain fill replaces
        // the copy.
        Fill(p, item.corners, Times(own, item.color), box);
        return;
    }
    const SDL_Color c = ToSdl(item.color);
    if (sliced) {
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_SetTextureBlendMode(texture, BlendFor(entry.opaque && c.a == 255));
        PaintSliced(p, texture, item.slice);
        return;
    }
    float x = 0, y = 0, w = p.width, h = p.height;
    if (item.preserveAspect) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        if (tw > 0 && th > 0) {
            // The smaller ratio fits both sides: a 200 x 100 texture in a 100 x 100 quad is scaled
            // by 0.5 to 100 x 50, and starts 25 down to sit in the middle.
            const float fit = std::min(p.width / tw, p.height / th);
            w = tw * fit;
            h = th * fit;
            x = (p.width - w) / 2;
            y = (p.height - h) / 2;
        }
    }
    // Scaling is the costly part in software, so a picture at its exact size, or a ready copy, is
    // drawn at whole pixel sizes. When ScaledCopy gives null, the full texture is scaled this
    // once.
    if (_kind == RendererKind::Software && p.upright()) {
        const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
        if (entry.width == iw && entry.height == ih) {
            // Held at the size it is drawn: copied as it is.
            w = static_cast<float>(iw);
            h = static_cast<float>(ih);
        } else if (SDL_Texture* copy = ScaledCopy(item.picture, texture, iw, ih)) {
            texture = copy;
            w = static_cast<float>(iw);
            h = static_cast<float>(ih);
        }
    }
    // Set after the choice above, because the tint must go on the texture that is really drawn, be
    // it picture or copy.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, BlendFor(entry.opaque && c.a == 255));
    p.Copy(_renderer, texture, x, y, w, h);
}

void UiPainter::PaintSliced(const Placed& p, SDL_Texture* texture, const DrawSlice& slice) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    // Three columns and three rows: where they start and end in the texture's pixels and
    // in the quad's (upright, in whole window pixels).
    const auto cuts = [](float size, float first, float last) {
        return std::array<float, 4>{0, first * size, size - last * size, size};
    };
    // Shares become edges: a texture 100 wide with 0.1 on the left and 0.2 on the right is cut at
    // 0, 10, 80 and 100.
    std::array<float, 4> sx = cuts(float(tw), slice.picture[0], slice.picture[2]);
    std::array<float, 4> sy = cuts(float(th), slice.picture[1], slice.picture[3]);
    std::array<float, 4> dx = cuts(p.width, slice.quad[0], slice.quad[2]);
    std::array<float, 4> dy = cuts(p.height, slice.quad[1], slice.quad[3]);
    for (float& v : sx)
        v = std::round(v);
    for (float& v : sy)
        v = std::round(v);
    if (p.upright()) {
        // It is the place in the output that must be whole, not the distance from the quad's edge.
        // From a top left of 10.4, a cut at 20.3 lands on 30.7, moves to 31 and is stored as 20.6.
        for (float& v : dx)
            v = std::round(p.topLeft.x + v) - p.topLeft.x;
        for (float& v : dy)
            v = std::round(p.topLeft.y + v) - p.topLeft.y;
    }
    // One mesh of the nine parts: one call, whichever renderer, instead of nine copies
    // (the software renderer's cost is mostly per copy).
    Uint8 r = 255, g = 255, b = 255, a = 255;
    // SDL_RenderGeometry ignores the texture's colour and alpha mods, so the tint PaintQuad set is
    // read back and given to the vertices.
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    const Color tint{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    SDL_Vertex v[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            Vertex(v[row * 4 + column], p.topLeft + p.across * dx[column] + p.down * dy[row], tint,
                   sx[column] / float(tw), sy[row] / float(th));
    // At most nine parts of two triangles, so 54 indices; skipped parts leave the rest of the
    // array unused.
    int indices[54];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Corners too large for the quad cross over: two of 0.6 in a width of 30 cut at 0, 18,
            // 12 and 30. The middle column then runs backwards and is left out.
            if (dx[column + 1] <= dx[column] || dy[row + 1] <= dy[row]) continue;
            const int tl = row * 4 + column, tr = tl + 1, bl = tl + 4, br = bl + 1;
            for (int k : {tl, tr, br, tl, br, bl})
                indices[n++] = k;
        }
    SDL_RenderGeometry(_renderer, texture, v, 16, indices, n);
}

void UiPainter::PaintText(const DrawItem& item, const Letterbox& box) {
    if (!_font.loaded()) return;
    const float perSize = _font.LineHeight(1);
    for (const DrawGlyph& g : item.glyphs) {
        Placed p = Placed::From(g.corners, box);
        if (p.empty()) continue;
        // The size the glyph shows at, from its box (which carries every scale above it),
        // rendered at a nearby size and scaled the rest of the way, so that a pulsing or
        // growing label does not make a new glyph every frame.
        const float exact = p.height / perSize;
        int size = static_cast<int>(std::lround(exact));
        if (_kind == RendererKind::Software) {
            // Making glyphs is cheap next to scaling them in software.
        } else if (size > 48) {
            size &= ~3;
        } else if (size > 24) {
            size &= ~1;
        }
        if (size < 1) continue;
        const SdlFont::Glyph& glyph = _font.GlyphAt(_renderer, g.character, size);
        if (!glyph.texture) continue;
        // A box 60 high with a line height of 1.2 per size asks for size 50. Other renderers take
        // the glyph at 48 and enlarge it by 50/48; in software it is made at 50 and drawn
        // unscaled.
        const float s = _kind == RendererKind::Software ? 1.0f : exact / size;
        const float w = glyph.width * s, h = glyph.height * s;
        const Color c0 = Times(g.colors[0], item.faceColor);
        bool uniform = true;
        // Compared after the face colour is multiplied in, since that is what shows: corners that
        // differ only in a channel the face colour sets to 0 still count as one colour.
        for (int i = 1; i < 4; ++i)
            uniform = uniform && Times(g.colors[i], item.faceColor) == c0;
        if (uniform) {
            if (c0.a <= 0) continue;
            const SDL_Color c = ToSdl(c0);
            // Glyph textures are used again for other text and keep their last tint, so it is set
            // at each draw.
            SDL_SetTextureColorMod(glyph.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(glyph.texture, c.a);
            p.Copy(_renderer, glyph.texture, 0, 0, w, h);
            continue;
        }
        // Colours differ per corner: a mesh over the glyph's part of the box, its corner
        // colours taken from the box's at the same places.
        SDL_SetTextureColorMod(glyph.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(glyph.texture, 255);
        // The glyph's share of its box: 30 pixels in a box 60 wide gives 0.5, and its right edge
        // takes the colour halfway across the box, so a gradient runs on evenly from glyph to box.
        const float fu = std::min(1.0f, w / p.width), fv = std::min(1.0f, h / p.height);
        auto colourAt = [&](float u, float v) {
            // Box corners: 0 bottom left, 1 top left, 2 top right, 3 bottom right.
            Color top = Lerp(g.colors[1], g.colors[2], u);
            Color bottom = Lerp(g.colors[0], g.colors[3], u);
            return Times(Lerp(top, bottom, v), item.faceColor);
        };
        auto at = [&](float u, float v) {
            return p.topLeft + p.across * (u * p.width) + p.down * (v * p.height);
        };
        SDL_Vertex v[4];
        // The vertices follow the box's own corner order, from bottom left round to bottom right.
        Vertex(v[0], at(0, fv), colourAt(0, fv), 0, 1);
        Vertex(v[1], at(0, 0), colourAt(0, 0), 0, 0);
        Vertex(v[2], at(fu, 0), colourAt(fu, 0), 1, 0);
        Vertex(v[3], at(fu, fv), colourAt(fu, fv), 1, 1);
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(_renderer, glyph.texture, v, 4, indices, 6);
    }
}

void UiPainter::FillRect(const Rect& reference, Color color, const Letterbox& box) {
    // In the order Placed::From reads: bottom left, top left, top right, bottom right. Another
    // order would turn or mirror the rectangle. No clip is set here, so the renderer's current one
    // applies.
    const std::array<Vector2, 4> corners = {
        Vector2{reference.x, reference.yMax()}, Vector2{reference.x, reference.y},
        Vector2{reference.xMax(), reference.y}, Vector2{reference.xMax(), reference.yMax()}};
    Fill(Placed::From(corners, box), corners, color, box);
}

// Draws one run of plain text through PaintText, without the draw list: it is not part of what
// Shows and ChangedRegion compare. Characters are set side by side from topLeft, in the
// letterbox's reference units.
void UiPainter::DrawText(std::string_view utf8, Vector2 topLeft, float fontSize, Color color,
                         const Letterbox& box) {
    if (!_font.loaded()) return;
    const ParsedText parsed = ParseText(utf8, Markup::Plain);
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.fontSize = fontSize;
    item.faceColor = {1, 1, 1, 1};
    float x = topLeft.x;
    const float h = _font.LineHeight(fontSize);
    for (const StyledChar& ch : parsed.chars) {
        const float a = _font.Advance(ch.character, fontSize);
        // A space moves the pen on but needs no glyph.
        if (ch.character != U' ') {
            DrawGlyph g;
            g.character = ch.character;
            // The box is a full line high, not as high as the ink, because PaintText works the
            // glyph's size out from this height.
            g.corners = {Vector2{x, topLeft.y + h}, Vector2{x, topLeft.y},
                         Vector2{x + a, topLeft.y}, Vector2{x + a, topLeft.y + h}};
            g.colors = {color, color, color, color};
            item.glyphs.push_back(g);
        }
        x += a;
    }
    PaintText(item, box);
}

}  // namespace pw
