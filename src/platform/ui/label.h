// A plain text label: `text` shown as written, in `color`, laid out in its rect
// transform's rectangle (text_layout.h) with the UI system's text measurer. The text
// keeps a padding clear inside the rectangle (PADDING_X and PADDING_Y of its font size)
// and shrinks to fit inside it before it would pass that padding, so that no template
// has to size a bubble for its longest line by hand.
//
// The label keeps its last layout (textInfo()): glyph boxes, words, links and each
// glyph's four vertex colours. The layout is made again, lazily, whenever the text,
// colour, font size, alignment, wrapping or rectangle changed since; that resets the
// vertex colours. Vertex colours edited in textInfo() reach the display only when
// UpdateVertexData() pushes them: until then the draw list shows the old ones.
//
// Fields, in order: text, color, fontSize, alignment, enableWordWrapping,
// raycastTarget, enabled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace pw {

class Label : public Typed<Label, Graphic> {
  public:
    static constexpr std::string_view TYPE = "Label";
    static constexpr float PADDING_X = 0.3f;
    static constexpr float PADDING_Y = 0.1f;

    Label() = default;
    Label(const Label& other);

    std::string text;
    float fontSize = 36;
    Alignment alignment = Alignment::UpperLeft;
    bool enableWordWrapping = true;

    std::string_view DumpKey() const override { return "label"; }
    void Describe(Describer& d) override;
    DrawLook::Kind drawKind() const override { return DrawLook::Kind::Text; }
    // What the glyphs' colours are multiplied by when drawn: white for a plain label.
    virtual Color drawnFaceColor() const { return Color{}; }

    // The last layout, made again first if anything it depends on changed.
    TextLayout& textInfo();
    // The same, for a caller that knows the label's local rectangle already (the UI).
    TextLayout& LayoutIn(Rect area);
    // Pushes the vertex colours of textInfo() to what is drawn.
    void UpdateVertexData();
    // The vertex colours the display shows, one set of four per glyph of textInfo().
    const std::vector<std::array<Color, 4>>& shownColors();
    // ... as they stand, with no new layout first.
    const std::vector<std::array<Color, 4>>& lastShownColors() const { return _shown; }

  protected:
    explicit Label(Markup markup) : _markup(markup) {}

  private:
    struct Inputs {
        std::string text;
        Color color;
        float fontSize = 0;
        Alignment alignment = Alignment::UpperLeft;
        bool wrap = true;
        Rect area;
        const TextMeasurer* measurer = nullptr;
    };
    Inputs CurrentInputs(Rect area) const;
    void LayOut();

    Markup _markup = Markup::Plain;
    bool _laidOut = false;
    Inputs _inputs;
    TextLayout _layout;
    std::vector<std::array<Color, 4>> _shown;
};

}  // namespace pw
