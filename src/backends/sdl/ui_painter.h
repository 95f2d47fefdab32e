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
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>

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

    void Paint(const DrawList& list, const Letterbox& box);
    // Frees the scaled copies (before the pictures they were made from go).
    void ForgetScaled();
    std::size_t scaledCopies() const { return _scaled.size(); }

    // A plain rectangle of `color` (reference pixels), for the backend's own overlays.
    void FillRect(const Rect& reference, Color color, const Letterbox& box);
    // One line of text at `topLeft` (reference pixels) in the pack's font.
    void DrawText(std::string_view utf8, Vector2 topLeft, float fontSize, Color color,
                  const Letterbox& box);

  private:
    void PaintQuad(const DrawItem& item, const Letterbox& box);
    void PaintText(const DrawItem& item, const Letterbox& box);
    void SetClip(const DrawItem& item, const Letterbox& box);
    // An opaque upright layer over the whole reference screen.
    bool CoversScreen(const DrawItem& item, const Letterbox& box);
    struct Placed;
    void Fill(const Placed& p, const std::array<Vector2, 4>& corners, Color color,
              const Letterbox& box);
    // The picture at w x h pixels: a scaled copy when it was drawn so last frame too,
    // else null (draw it scaled).
    SDL_Texture* ScaledCopy(SDL_Texture* picture, int w, int h);
    void EndFrame();

    using SizeKey = std::tuple<SDL_Texture*, int, int>;
    SDL_Renderer* _renderer;
    RendererKind _kind;
    std::map<SizeKey, SDL_Texture*> _scaled;
    std::set<SizeKey> _drawnLastFrame, _drawnThisFrame;
    PictureTextures& _pictures;
    SdlFont& _font;
};

}  // namespace pw
