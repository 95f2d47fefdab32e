// Draws the UI's draw list into the window, letterboxed.
//
// Quads (images, GUI textures, glyph boxes) arrive as four turned and scaled corners in
// reference pixels. Each is drawn as a rectangle of its own width, height and angle, so
// rotation and scale come out as the UI laid them out, with smooth scaling of pictures;
// only a glyph whose four corners have different colours takes the slower path of a
// coloured mesh. Nothing is drawn into the letterbox bars.
#pragma once

#include <SDL.h>

#include "backends/sdl/letterbox.h"
#include "platform/ui/draw_list.h"

namespace pw {

class PictureTextures;
class SdlFont;

class UiPainter {
  public:
    UiPainter(SDL_Renderer* renderer, PictureTextures& pictures, SdlFont& font)
        : _renderer(renderer), _pictures(pictures), _font(font) {}

    void Paint(const DrawList& list, const Letterbox& box);

    // A plain rectangle of `color` (reference pixels), for the backend's own overlays.
    void FillRect(const Rect& reference, Color color, const Letterbox& box);
    // One line of text at `topLeft` (reference pixels) in the pack's font.
    void DrawText(std::string_view utf8, Vector2 topLeft, float fontSize, Color color,
                  const Letterbox& box);

  private:
    void PaintQuad(const DrawItem& item, const Letterbox& box);
    void PaintText(const DrawItem& item, const Letterbox& box);
    void SetClip(const DrawItem& item, const Letterbox& box);

    SDL_Renderer* _renderer;
    PictureTextures& _pictures;
    SdlFont& _font;
};

}  // namespace pw
