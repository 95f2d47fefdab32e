// Draws the UI's draw list into the window, letterboxed.
//
// Quads (images, GUI textures, glyph boxes) arrive as four turned and scaled corners in
// reference pixels. Each is drawn as a rectangle of its own width, height and angle, so
// rotation and scale come out as the UI laid them out, with smooth scaling of pictures;
// only a glyph whose four corners have different colours takes the slower path of a
// coloured mesh. Nothing is drawn into the letterbox bars.
//
// The software renderer scales a picture pixel by pixel on every draw, which is most of
// a frame's time. There, a picture drawn upright at the same size in two frames running
// gets a copy made at that size, and from then on is only blended; copies that a frame
// did not use are freed at its end, so a growing or shrinking element makes none.
// Glyphs are made at the exact size they show and drawn unscaled.
//
// Also in software, where the renderer draws into the window's own pixels:
// - translucent plain rectangles (dimmers, fades) are blended by pixel_blend.h, many
//   times faster than SDL's blending of them;
// - the bottom of the draw list that did not change since the last frame (under a
//   popup that grows, a fade that clears, a word that lights up) is kept as a copy of
//   the pixels it drew; a frame puts the copy back (blending the rectangle above it in
//   the same pass when there is one) and draws only the items above, which gives the
//   same pixels as drawing them all;
// - a frame that changes only a few items (a word lighting up, a picture moving) paints
//   only the rectangle they covered and cover now, every item clipped to it, over the
//   window's pixels, which still hold the frame before; whatever the rectangle would cut
//   through and not clip exactly (a picture scaled as it is drawn, or turned) is taken
//   in whole, so that this too gives the pixels of a full paint.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "backends/sdl/letterbox.h"
#include "platform/ui/draw_list.h"

namespace pw {

class PictureTextures;
class SdlFont;

enum class RendererKind { Accelerated, Software };

class UiPainter {
  public:
    UiPainter(SDL_Renderer* renderer, RendererKind kind, PictureTextures& pictures, SdlFont& font)
        : _renderer(renderer), _kind(kind), _pictures(pictures), _font(font) {}
    ~UiPainter() { ForgetScaled(); }
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // What the backend draws under the list (the AR screen's camera picture or desk, and
    // its models): how, and whether it draws what it drew under the last list. Kept
    // layers hold it too, so it is drawn only when they are not put back.
    struct Underlay {
        std::function<void()> draw;  // empty: nothing
        bool same = true;
    };
    // Clears the output and draws `under` and `list` on it, and keeps the list as what
    // was painted last; `list` gets the list painted before, whose storage the next
    // frame's list reuses.
    void Paint(DrawList& list, const Letterbox& box, const Underlay& under);
    // Whether painting `list` now would give what the last Paint gave.
    bool Shows(const DrawList& list, const Letterbox& box) const;
    // Frees the scaled copies and the kept layers (before the pictures they were made
    // from go).
    void ForgetScaled();
    std::size_t scaledCopies() const { return _scaled.size(); }
    // Whether unchanged bottom layers are kept (software only); off, every item is drawn
    // every time, which is what the kept layers are checked against.
    void SetKeepLayers(bool keep);
    // Items the kept layers hold now (0: none kept).
    std::size_t keptItems() const { return _kept.valid ? _kept.items : 0; }
    // The next Paint paints everything (what the window shows changed outside the list:
    // the console, a resize, a screenshot).
    void RepaintAll() { _repaintAll = true; }
    // Paints that drew only the region that changed, and that region's last size.
    long long regionPaints() const { return _regionPaints; }
    SDL_Rect lastRegion() const { return _lastRegion; }

    // A plain rectangle of `color` (reference pixels), for the backend's own overlays.
    void FillRect(const Rect& reference, Color color, const Letterbox& box);
    // One line of text at `topLeft` (reference pixels) in the pack's font.
    void DrawText(std::string_view utf8, Vector2 topLeft, float fontSize, Color color,
                  const Letterbox& box);

  private:
    void PaintQuad(const DrawItem& item, const Letterbox& box);
    void PaintText(const DrawItem& item, const Letterbox& box);
    struct Placed;
    // A nine-sliced picture over the quad `p`, in the texture's colour and blend as set.
    void PaintSliced(const Placed& p, SDL_Texture* texture, const DrawSlice& slice);
    void SetClip(const DrawItem& item, const Letterbox& box);
    // The output pixels an item may draw on: the screen area, within its clip.
    static SDL_Rect ClipFor(const DrawItem& item, const Letterbox& box);
    // The window's pixels when the software renderer draws into them now (not into a
    // texture) and they can be written here; else null.
    SDL_Surface* WindowPixels() const;
    // A translucent plain rectangle: where it blends, in what colour.
    struct OwnBlend {
        SDL_Rect area;  // output pixels, clipped
        SDL_Color color;
    };
    // What `item` blends, when it is a translucent plain rectangle that this painter
    // blends itself (software only); none for anything else.
    std::optional<OwnBlend> OwnBlendOf(const DrawItem& item, const Letterbox& box);
    // Blends `blend` into the window's pixels `window`, over what lies under it there,
    // or over `under` (a copy of the window's pixels, rows packed) when given.
    void Blend(SDL_Surface* window, const OwnBlend& blend, const std::uint32_t* under);
    // An opaque upright layer over the whole reference screen.
    bool CoversScreen(const DrawItem& item, const Letterbox& box);
    void Fill(const Placed& p, const std::array<Vector2, 4>& corners, Color color,
              const Letterbox& box);
    // The picture at w x h pixels: a scaled copy when it was drawn so last frame too,
    // else null (draw it scaled).
    SDL_Texture* ScaledCopy(const std::string& name, SDL_Texture* picture, int w, int h);
    // A copy made (its picture drawn at one size two frames running) replaces its
    // picture when that halves its memory or more: the picture is then held at the size
    // drawn. (A screen comes to rest within frames of its last move, and at rest nothing
    // is drawn, so waiting longer would keep most pictures at their file's size.)
    void HandOverSettledCopies();
    void EndFrame();
    void PaintItems(const DrawList& list, std::size_t from, std::size_t to, const Letterbox& box);
    // The index of the last opaque full-screen layer among the first `count` items (0
    // when there is none): whatever lies under it cannot be seen.
    std::size_t FirstVisible(const DrawList& list, std::size_t count, const Letterbox& box);
    // Copies the window's pixels as the kept layers, holding the first `count` items.
    void KeepLayers(SDL_Surface* window, std::size_t count, const Letterbox& box);
    // Puts the kept layers back into the window; when `above` is a rectangle blended
    // here, blends it in the same pass and returns true.
    bool RestoreKeptLayers(SDL_Surface* window, const DrawItem* above, const Letterbox& box);
    void DropKeptLayers();

    // Region painting (software, into the window's pixels, which hold the last frame):
    // when the list differs from the last one painted in a few items, only the
    // rectangle those covered and cover now is painted again, every item clipped to it.
    // The output pixels `item` may change: its quad or glyphs, within its clip.
    SDL_Rect BoundsOf(const DrawItem& item, const Letterbox& box);
    // Whether `item` drawn clipped gives inside the clip what it gives drawn whole:
    // fills, blends, and pictures and glyphs copied pixel for pixel. A picture scaled as
    // it is drawn, or turned, is sampled from where its clipped part starts, which can
    // move its pixels by one: a region that cuts through it takes it whole.
    bool ClipsExactly(const DrawItem& item, const Letterbox& box);
    // The region to paint `list` in, or none (paint it all).
    std::optional<SDL_Rect> ChangedRegion(const DrawList& list, std::size_t first,
                                          const Letterbox& box);
    // A region over this share of the screen is painted whole.
    static constexpr float MAX_REGION_SHARE = 0.6f;
    bool _repaintAll = true;
    bool _inRegion = false;
    SDL_Rect _region{};
    SDL_Rect _lastRegion{};
    long long _regionPaints = 0;

    using SizeKey = std::tuple<SDL_Texture*, int, int>;
    SDL_Renderer* _renderer;
    RendererKind _kind;
    struct Scaled {
        SDL_Texture* texture = nullptr;
        std::string picture;  // the resource path it was made from
    };
    std::map<SizeKey, Scaled> _scaled;
    std::set<SizeKey> _drawnLastFrame, _drawnThisFrame;
    PictureTextures& _pictures;
    SdlFont& _font;

    DrawList _painted;  // what the last Paint drew
    Letterbox _paintedBox;
    bool _paintedAny = false;
    bool _keepLayers = true;
    struct KeptLayers {
        bool valid = false;
        std::vector<std::uint32_t> pixels;  // the window's, rows packed
        int width = 0, height = 0;
        std::size_t items = 0;  // _painted[0, items) are in it
        Letterbox box;
        // The scaled copies its items were drawn with, held while it is: a full redraw
        // must draw them the same way.
        std::set<SizeKey> scaled;
    } _kept;
};

}  // namespace pw
