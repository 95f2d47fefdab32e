#include "backends/sdl/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/picture_textures.h"
#include "backends/sdl/sdl_font.h"
#include "platform/ui/text_layout.h"

namespace pw {

namespace {

constexpr float RAD_TO_DEG = 57.29577951308232f;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A quad as a rectangle: the output position of its top-left corner, its edge
// directions, size and angle. `mirrored` when its corners run the other way round (a
// negative scale), drawn flipped.
struct Placed {
    Vector2 topLeft;
    Vector2 across, down;  // unit vectors along the top and the left edge
    float width = 0, height = 0;
    float angle = 0;  // degrees, clockwise on the screen
    bool mirrored = false;

    static Placed From(const std::array<Vector2, 4>& reference, const Letterbox& box) {
        Placed p;
        const Vector2 bl = box.ToOutput(reference[0]);
        const Vector2 tl = box.ToOutput(reference[1]);
        const Vector2 tr = box.ToOutput(reference[2]);
        p.topLeft = tl;
        p.width = Length(tr - tl);
        p.height = Length(bl - tl);
        if (p.width > 0) p.across = (tr - tl) * (1 / p.width);
        if (p.height > 0) p.down = (bl - tl) * (1 / p.height);
        p.angle = std::atan2(tr.y - tl.y, tr.x - tl.x) * RAD_TO_DEG;
        const float cross = (tr.x - tl.x) * (bl.y - tl.y) - (tr.y - tl.y) * (bl.x - tl.x);
        p.mirrored = cross < 0;
        return p;
    }
    bool empty() const { return width < 0.01f || height < 0.01f; }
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
        SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        SDL_RenderCopyExF(r, texture, nullptr, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
};

void Vertex(SDL_Vertex& v, Vector2 p, Color c, float u, float t) {
    v.position = {p.x, p.y};
    v.color = ToSdl(c);
    v.tex_coord = {u, t};
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

void UiPainter::SetClip(const DrawItem& item, const Letterbox& box) {
    Rect area = box.screen();
    if (item.clipped) {
        const Rect c = box.ToOutput(item.clip);
        const float x0 = std::max(area.x, c.x), y0 = std::max(area.y, c.y);
        const float x1 = std::min(area.xMax(), c.xMax()), y1 = std::min(area.yMax(), c.yMax());
        area = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    SDL_Rect r{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
               static_cast<int>(std::ceil(area.xMax())) - static_cast<int>(std::floor(area.x)),
               static_cast<int>(std::ceil(area.yMax())) - static_cast<int>(std::floor(area.y))};
    SDL_RenderSetClipRect(_renderer, &r);
}

void UiPainter::Paint(const DrawList& list, const Letterbox& box) {
    for (const DrawItem& item : list) {
        SetClip(item, box);
        if (item.kind == DrawItem::Kind::Text) {
            PaintText(item, box);
        } else {
            PaintQuad(item, box);
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void UiPainter::PaintQuad(const DrawItem& item, const Letterbox& box) {
    if (item.color.a <= 0) return;
    Placed p = Placed::From(item.corners, box);
    if (p.empty()) return;
    if (item.picture.empty()) {
        if (item.kind == DrawItem::Kind::Texture) return;  // a GUI draw of no texture
        const SDL_Color c = ToSdl(item.color);
        if (p.upright()) {
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
            SDL_FRect r{p.topLeft.x, p.topLeft.y, p.width, p.height};
            SDL_RenderFillRectF(_renderer, &r);
            return;
        }
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i)
            Vertex(v[i], box.ToOutput(item.corners[i]), item.color, 0, 0);
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(_renderer, nullptr, v, 4, indices, 6);
        return;
    }
    SDL_Texture* texture = _pictures.Get(item.picture);
    if (!texture) return;
    const SDL_Color c = ToSdl(item.color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    float x = 0, y = 0, w = p.width, h = p.height;
    if (item.preserveAspect) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        if (tw > 0 && th > 0) {
            const float fit = std::min(p.width / tw, p.height / th);
            w = tw * fit;
            h = th * fit;
            x = (p.width - w) / 2;
            y = (p.height - h) / 2;
        }
    }
    p.Copy(_renderer, texture, x, y, w, h);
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
        if (size > 48) {
            size &= ~3;
        } else if (size > 24) {
            size &= ~1;
        }
        if (size < 1) continue;
        const SdlFont::Glyph& glyph = _font.GlyphAt(_renderer, g.character, size);
        if (!glyph.texture) continue;
        const float s = exact / size;
        const float w = glyph.width * s, h = glyph.height * s;
        const Color c0 = Times(g.colors[0], item.faceColor);
        bool uniform = true;
        for (int i = 1; i < 4; ++i)
            uniform = uniform && Times(g.colors[i], item.faceColor) == c0;
        if (uniform) {
            if (c0.a <= 0) continue;
            const SDL_Color c = ToSdl(c0);
            SDL_SetTextureColorMod(glyph.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(glyph.texture, c.a);
            p.Copy(_renderer, glyph.texture, 0, 0, w, h);
            continue;
        }
        // Colours differ per corner: a mesh over the glyph's part of the box, its corner
        // colours taken from the box's at the same places.
        SDL_SetTextureColorMod(glyph.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(glyph.texture, 255);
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
        Vertex(v[0], at(0, fv), colourAt(0, fv), 0, 1);
        Vertex(v[1], at(0, 0), colourAt(0, 0), 0, 0);
        Vertex(v[2], at(fu, 0), colourAt(fu, 0), 1, 0);
        Vertex(v[3], at(fu, fv), colourAt(fu, fv), 1, 1);
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(_renderer, glyph.texture, v, 4, indices, 6);
    }
}

void UiPainter::FillRect(const Rect& reference, Color color, const Letterbox& box) {
    const Rect r = box.ToOutput(reference);
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_FRect f{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(_renderer, &f);
}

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
        if (ch.character != U' ') {
            DrawGlyph g;
            g.character = ch.character;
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
