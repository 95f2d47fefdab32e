// How wide glyphs are and how tall lines are, for laying out labels. The desktop backend
// measures with the real font; the headless backend uses FixedGlyphBox, so that layouts
// (and with them link hit tests and word splits) are the same on every machine.
#pragma once

namespace pw {

class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // The pen advance of `character` at `fontSize` (canvas units).
    virtual float Advance(char32_t character, float fontSize) const = 0;
    // The distance from one line's top to the next line's top at `fontSize`.
    virtual float LineHeight(float fontSize) const = 0;
};

// The fixed glyph box: every glyph, space included, advances 0.5 x the font size, and a
// line is 1.2 x the font size tall. A glyph's box is its advance wide and its line tall.
class FixedGlyphBox final : public TextMeasurer {
  public:
    static constexpr float ADVANCE = 0.5f;
    static constexpr float LINE_HEIGHT = 1.2f;
    float Advance(char32_t, float fontSize) const override { return ADVANCE * fontSize; }
    float LineHeight(float fontSize) const override { return LINE_HEIGHT * fontSize; }
};

}  // namespace pw
