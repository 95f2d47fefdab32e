// Laying out a label's text: markup is read into styled characters, then the
// characters are placed as glyph boxes on lines inside the label's rectangle.
//
// Rich-text markup: <link="id">...</link> (also <link=id> and <link='id'>) marks a link,
// <color=#RRGGBB> or #RRGGBBAA ... </color> colours the glyphs' vertices, <br> breaks the
// line. The styling tags b, i, u, s, size, font, alpha, mark, align, cspace, voffset,
// lowercase, uppercase and smallcaps are taken out and otherwise ignored. Anything else
// between < and > is shown as written. Plain text shows every character as written.
//
// Lines break at "\n" and, when wrapping, before a word that would pass the right edge
// (a word wider than the whole line stays in one piece). Spaces are glyphs, unseen
// ones; trailing spaces do not count when a line is aligned. A word is a run of seen
// glyphs on one line between spaces. Glyph boxes are in the label's local space (y up).
//
// Fitting: the text is laid out inside the area less its padding. With ShrinkToFit, a
// text whose lines or whose letters (every line box but the last one's, which needs only
// its em) would pass that padded area is laid out again at a
// smaller size, step by step, until it fits or reaches MIN_FIT_SCALE of its size (a word
// that cannot fit even then passes the edge rather than vanish). An empty area (a label
// not yet sized) is not fitted.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/alignment.h"
#include "platform/ui/rect.h"
#include "platform/ui/text_measurer.h"

namespace pw {

enum class Markup { Plain, Rich };
enum class Wrapping { NoWrap, Wrap };

struct StyledChar {
    char32_t character = 0;
    int link = -1;  // index into ParsedText::linkIds, or -1
    bool hasColor = false;
    Color color;
};

struct ParsedText {
    std::vector<StyledChar> chars;
    std::vector<std::string> linkIds;
};

ParsedText ParseText(std::string_view utf8, Markup markup);

// Vertex order of a glyph's corners and colours: bottom left, top left, top right,
// bottom right.
struct GlyphInfo {
    char32_t character = 0;
    Rect box;
    int line = 0;
    bool visible = false;  // not a space
    int link = -1;
    std::array<Color, 4> colors;
};

struct WordInfo {
    int firstGlyph = 0;
    int lastGlyph = 0;  // inclusive
};

struct LinkInfo {
    std::string id;
    int firstGlyph = 0;
    int glyphCount = 0;
};

struct TextLayout {
    std::vector<GlyphInfo> glyphs;
    std::vector<WordInfo> words;
    std::vector<LinkInfo> links;
    int lineCount = 0;
    float fontSize = 0;  // the size the text was laid out at, after fitting
    bool fits = true;    // every line and the block inside the padded area
};

enum class Fitting { Overflow, ShrinkToFit };

struct TextStyle {
    float fontSize = 36;
    Color color;  // the vertex colour of glyphs that markup does not colour
    Alignment alignment = Alignment::UpperLeft;
    Wrapping wrapping = Wrapping::Wrap;
    Fitting fitting = Fitting::Overflow;
    float paddingX = 0;  // kept clear inside the area's left and right edges
    float paddingY = 0;  // ... and its top and bottom
};

// The smallest a text shrinks to fit, as a part of its own size.
inline constexpr float MIN_FIT_SCALE = 0.5f;

TextLayout LayOutText(const ParsedText& text, const TextStyle& style, Rect area,
                      const TextMeasurer& measurer);

}  // namespace pw
