// What the UI asks a backend to draw in one frame, in order: later items on top.
//
// First the canvases (root canvases by sortingOrder, then hierarchy order; inside a
// canvas, an element before its children, children in order), then the GUI pass's
// textures (higher depth first, so that the lowest depth ends on top; equal depths in
// call order). Every point is on the screen in reference pixels (reference_screen.h,
// origin top left, y down); the desktop backend scales that onto its window.
//
//   Image   a quad: `corners` (bottom left, top left, top right, bottom right of the
//           element, turned and scaled as it is), tinted by `color`; `picture` names the
//           picture by resource path, empty for a plain rectangle of the colour. A
//           picture with nine-slice borders has `slice`: its corners are drawn at their
//           own size, its edges stretched along, its middle both ways.
//   Text    `glyphs`, each a quad with its character and four vertex colours; the
//           display colour is vertex colour x `faceColor` (white for plain labels).
//   Texture a GUI-pass texture: `corners` of its screen rectangle, `picture`, `color`.
// `clip`, when `clipped`, is a screen rectangle outside which nothing of the item shows
// (scroll views).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace pw {

class GameObject;

struct DrawGlyph {
    char32_t character = 0;
    std::array<Vector2, 4> corners;
    std::array<Color, 4> colors;

    bool operator==(const DrawGlyph&) const = default;
};

// Where a nine-sliced picture's borders fall, left, top, right and bottom: as fractions
// of the picture's width and height (`picture`), and where they are drawn, as fractions
// of the quad's (`quad`). All 0 for a picture stretched whole.
struct DrawSlice {
    std::array<float, 4> picture{};
    std::array<float, 4> quad{};

    bool empty() const { return picture == std::array<float, 4>{}; }
    bool operator==(const DrawSlice&) const = default;
};

// What an item draws. Two items that draw the same pixels compare equal, field by field:
// a field added here is compared with no further edit (the desktop painter keeps what
// is unchanged on screen by this comparison). Fields a kind does not use stay at their
// defaults, and `clip` is empty unless `clipped`.
struct DrawLook {
    enum class Kind { Image, Text, Texture };
    Kind kind = Kind::Image;
    std::array<Vector2, 4> corners;
    Color color;
    std::string picture;
    bool preserveAspect = false;
    DrawSlice slice;
    std::vector<DrawGlyph> glyphs;
    float fontSize = 0;
    Color faceColor;
    bool clipped = false;
    Rect clip;

    bool operator==(const DrawLook&) const = default;
};

// An item of the list: its look, and the element drawn, which is not part of the look.
struct DrawItem : DrawLook {
    const GameObject* source = nullptr;  // null for GUI textures

    bool operator==(const DrawItem&) const = default;
};

using DrawList = std::vector<DrawItem>;

}  // namespace pw
