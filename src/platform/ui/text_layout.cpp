/*
 * Reads a label's text into styled characters and places them as glyph boxes on aligned lines.
 * Parsing is a single pass that keeps the open links and colours on stacks and stamps the
 * innermost ones on each character. Layout then breaks lines, aligns them once their widths are
 * known, and derives words and links as index ranges over the glyphs. Shrinking to fit repeats the
 * whole layout on the same parsed text, since a smaller size can also change where lines break.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pw {

namespace {

// Decodes one UTF-8 sequence at `i`; a broken sequence reads as U+FFFD, one byte long.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    int extra = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
    if (extra == 0) {
        ++i;
        return b;
    }
    // The sign test comes first, so that a negative count is never added to the unsigned index.
    // The second test catches a sequence cut off by the end of the text.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cont = byte(i + k);
        if ((cont & 0xC0) != 0x80) {
            // Steps over the lead byte only, so a good character right after a broken sequence is
            // still decoded.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    i += extra + 1;
    return c;
}

// Compared with a lowered name, so entries must be in lower case. Closing forms match too, as
// ApplyTag strips the slash first.
constexpr std::array<std::string_view, 14> IGNORED_TAGS = {
    "b",    "i",     "u",      "s",       "size",      "font",      "alpha",
    "mark", "align", "cspace", "voffset", "lowercase", "uppercase", "smallcaps"};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Unquote(std::string_view v) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

bool ParseHexColor(std::string_view v, Color& out) {
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    // Alpha stays 1 when only six digits are given: #FF8000 yields 1, 128/255, 0 and 1. `out` is
    // written only after every digit has passed.
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t k = 0; k * 2 + 1 < v.size(); ++k) {
        int value = 0;
        for (std::size_t d = 1 + k * 2; d < 3 + k * 2; ++d) {
            int h = std::isdigit(static_cast<unsigned char>(v[d]))
                        ? v[d] - '0'
                        : (std::tolower(static_cast<unsigned char>(v[d])) - 'a' + 10);
            if (h < 0 || h > 15) return false;
            value = value * 16 + h;
        }
        parts[k] = static_cast<float>(value) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// The stacks let a closing tag bring back the enclosing link or colour.
struct RichState {
    std::vector<int> links;  // open link tags, innermost last
    std::vector<Color> colors;
};

// Applies the tag between '<' and '>' (exclusive); false when it is no tag we know,
// so that it is shown as written.
bool ApplyTag(std::string_view body, RichState& st, ParsedText& out) {
    bool closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    std::size_t eq = body.find('=');
    // The name ends at the first '=' or space, whichever comes first, so link="a b" gives the name
    // link and the value a b, space included.
    std::string name = Lower(body.substr(0, std::min(eq, body.find(' '))));
    std::string value = eq == std::string_view::npos ? "" : Unquote(body.substr(eq + 1));
    if (name == "link") {
        if (closing) {
            if (!st.links.empty()) st.links.pop_back();
        } else {
            // The index is taken before the id is appended, so it points at the new entry. Two
            // tags with the same id stay separate links.
            st.links.push_back(static_cast<int>(out.linkIds.size()));
            out.linkIds.push_back(value);
        }
        return true;
    }
    if (name == "color") {
        if (closing) {
            if (!st.colors.empty()) st.colors.pop_back();
            return true;
        }
        Color c;
        // Nothing has been pushed at this point, so a value such as red leaves the state alone and
        // the tag appears as text.
        if (!ParseHexColor(value, c)) return false;
        st.colors.push_back(c);
        return true;
    }
    if (name == "br" && !closing) {
        // Carries no link or colour, because layout turns a line break into a new line and not
        // into a glyph.
        out.chars.push_back({U'\n', -1, false, {}});
        return true;
    }
    return std::find(IGNORED_TAGS.begin(), IGNORED_TAGS.end(), name) != IGNORED_TAGS.end();
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == 0x00A0 || c == 0x3000;
}

}  // namespace

ParsedText ParseText(std::string_view s, Markup markup) {
    ParsedText out;
    RichState st;
    std::size_t i = 0;
    while (i < s.size()) {
        if (markup == Markup::Rich && s[i] == '<') {
            // When no '>' follows or the tag is unknown, only this '<' becomes text and reading
            // goes on right behind it. In "1 < 2 <b>" the first '<' is shown and <b> is still
            // taken out.
            std::size_t close = s.find('>', i + 1);
            if (close != std::string_view::npos &&
                ApplyTag(s.substr(i + 1, close - i - 1), st, out)) {
                i = close + 1;
                continue;
            }
        }
        StyledChar c;
        c.character = DecodeUtf8(s, i);
        if (!st.links.empty()) c.link = st.links.back();
        if (!st.colors.empty()) {
            c.hasColor = true;
            c.color = st.colors.back();
        }
        out.chars.push_back(c);
    }
    return out;
}

namespace {

TextLayout LayOutAtSize(const ParsedText& text, const TextStyle& style, float fontSize, Rect area,
                        const TextMeasurer& measurer) {
    TextLayout layout;
    layout.fontSize = fontSize;
    const float lineHeight = measurer.LineHeight(fontSize);
    std::vector<float> penX;        // each glyph's x from its line's start
    std::vector<float> lineWidths;  // up to the last seen glyph
    float pen = 0;
    int line = 0;
    auto newLine = [&] {
        ++line;
        pen = 0;
    };
    lineWidths.push_back(0);
    auto addGlyph = [&](const StyledChar& sc) {
        GlyphInfo g;
        g.character = sc.character;
        g.line = line;
        g.visible = !IsSpace(sc.character);
        g.link = sc.link;
        g.colors.fill(sc.hasColor ? sc.color : style.color);
        float advance = measurer.Advance(sc.character, fontSize);
        // Only the size is final here; x and y wait until the widths of all lines are known.
        g.box = {0, 0, advance, lineHeight};
        penX.push_back(pen);
        pen += advance;
        if (lineWidths.size() <= static_cast<std::size_t>(line)) lineWidths.resize(line + 1, 0);
        // Spaces move the pen but not the width, so they count only once a seen glyph follows.
        // Advances of 10, 10 and a trailing space of 5 leave a width of 20.
        if (g.visible) lineWidths[line] = pen;
        layout.glyphs.push_back(g);
    };

    const auto& chars = text.chars;
    for (std::size_t i = 0; i < chars.size();) {
        char32_t c = chars[i].character;
        if (c == U'\n') {
            newLine();
            ++i;
            continue;
        }
        if (IsSpace(c)) {
            addGlyph(chars[i++]);
            continue;
        }
        // Measures the whole word before placing any of it, so that it moves to the next line in
        // one piece.
        std::size_t end = i;
        float width = 0;
        while (end < chars.size() && chars[end].character != U'\n' &&
               !IsSpace(chars[end].character))
            width += measurer.Advance(chars[end++].character, fontSize);
        // A small tolerance, so that a word that exactly fills the line stays on it.
        if (style.wrapping == Wrapping::Wrap && pen > 0 && pen + width > area.width + 1e-3f)
            newLine();
        for (; i < end; ++i)
            addGlyph(chars[i]);
    }
    layout.lineCount = line + 1;
    // Lines without glyphs, such as those after a final line break, have no entry yet. Empty text
    // still counts as one line.
    lineWidths.resize(layout.lineCount, 0);

    const float blockHeight = lineHeight * static_cast<float>(layout.lineCount);
    // A line box holds room for accents above the capitals and the gap to the next line;
    // the letters of the last line need only their em (cap height and descender). A small
    // tolerance, as for wrapping, so that text that exactly fills the area fits.
    const float widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    // Two lines of height 44 at size 36 make a block of 88 but need only 80.
    const float inkHeight = blockHeight - lineHeight + std::min(lineHeight, fontSize);
    layout.fits = widest <= area.width + 1e-3f && inkHeight <= area.height + 1e-3f;
    // A fraction of 0 puts the block at the top edge and 1 at the bottom. A block taller than the
    // area makes the difference negative, so the same fraction shares out the overflow.
    const float top = area.yMax() - (area.height - blockHeight) * VerticalFraction(style.alignment);
    for (std::size_t k = 0; k < layout.glyphs.size(); ++k) {
        GlyphInfo& g = layout.glyphs[k];
        float x0 = area.x + (area.width - lineWidths[g.line]) * HorizontalFraction(style.alignment);
        g.box.x = x0 + penX[k];
        // The box's y is its lower edge and y points up, hence line + 1.
        g.box.y = top - lineHeight * static_cast<float>(g.line + 1);
    }

    for (std::size_t k = 0; k < layout.glyphs.size(); ++k) {
        const GlyphInfo& g = layout.glyphs[k];
        if (!g.visible) continue;
        // A line break leaves no glyph behind, so the line comparison is what separates the words
        // in "a\nb".
        bool continues =
            k > 0 && layout.glyphs[k - 1].visible && layout.glyphs[k - 1].line == g.line;
        if (continues && !layout.words.empty() &&
            layout.words.back().lastGlyph == static_cast<int>(k) - 1)
            layout.words.back().lastGlyph = static_cast<int>(k);
        else
            layout.words.push_back({static_cast<int>(k), static_cast<int>(k)});
    }

    // Each parsed link gets an entry, so glyph link indices stay valid. One without glyphs keeps
    // firstGlyph 0 and glyphCount 0, so the count must be checked first.
    layout.links.resize(text.linkIds.size());
    for (std::size_t l = 0; l < text.linkIds.size(); ++l)
        layout.links[l].id = text.linkIds[l];
    std::vector<bool> seen(text.linkIds.size(), false);
    for (std::size_t k = 0; k < layout.glyphs.size(); ++k) {
        int l = layout.glyphs[k].link;
        if (l < 0) continue;
        if (!seen[l]) {
            seen[l] = true;
            layout.links[l].firstGlyph = static_cast<int>(k);
        }
        ++layout.links[l].glyphCount;
    }
    return layout;
}

// The area less the padding; a padding that would leave less than half of a side keeps
// that half.
Rect Padded(Rect area, const TextStyle& style) {
    // A width of 40 with paddingX 15 uses 10 on each side and leaves 20.
    const float px = std::min(style.paddingX, area.width / 4);
    const float py = std::min(style.paddingY, area.height / 4);
    return {area.x + px, area.y + py, area.width - 2 * px, area.height - 2 * py};
}

}  // namespace

TextLayout LayOutText(const ParsedText& text, const TextStyle& style, Rect area,
                      const TextMeasurer& measurer) {
    const Rect inner = Padded(area, style);
    TextLayout layout = LayOutAtSize(text, style, style.fontSize, inner, measurer);
    if (style.fitting == Fitting::Overflow || inner.width <= 0 || inner.height <= 0) return layout;
    // Steps of 5 % keep the shrunk text close to the largest size that fits.
    const float smallest = style.fontSize * MIN_FIT_SCALE;
    for (float size = style.fontSize; !layout.fits && size > smallest;) {
        // The clamp makes the last try land exactly on the smallest size, which ends the loop even
        // if the text still does not fit. From 36 the sizes run 34.2, 32.49 and so on down to 18,
        // at most 14 further layouts.
        size = std::max(smallest, size * 0.95f);
        layout = LayOutAtSize(text, style, size, inner, measurer);
    }
    return layout;
}

}  // namespace pw
