// The immediate-mode GUI pass: behaviours draw textures straight over the screen from
// their OnGUI, e.g. a full-screen fade.
//
//   Gui::SetColor({0, 0, 0, alpha});
//   Gui::SetDepth(-1000);
//   Gui::DrawTexture({0, 0, 1280, 720}, picture);
//
// A draw uses the tint and depth set when it is made; both keep their values until set
// again. What the GUI pass drew is shown over every canvas until the next frame's GUI
// pass replaces it; a lower depth draws on top of a higher one. Rectangles are screen
// rectangles in reference pixels, origin top left, y down.
#pragma once

#include "platform/res/picture.h"
#include "platform/ui/rect.h"

namespace pw {

struct Gui {
    static Color color();
    static void SetColor(Color tint);
    static int depth();
    static void SetDepth(int depth);
    static void DrawTexture(Rect screenRect, const PictureRef& picture);
};

}  // namespace pw
