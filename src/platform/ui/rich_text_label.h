// A rich-text label: a label whose text carries markup (text_layout.h), with a face
// colour that tints every glyph on top of its vertex colours (the display shows
// vertex colour x face colour), and links that can be found under a screen point.
//
// Fields, in order: text, color, faceColor, fontSize, alignment, enableWordWrapping,
// raycastTarget, enabled.
#pragma once

#include <string_view>

#include "platform/ui/label.h"

namespace pw {

class Camera;

class RichTextLabel final : public Typed<RichTextLabel, Label> {
  public:
    static constexpr std::string_view TYPE = "RichTextLabel";

    Color faceColor;

    RichTextLabel() : Typed(Markup::Rich) {}
    RichTextLabel(const RichTextLabel&) = default;

    void Describe(Describer& d) override;
    Color drawnFaceColor() const override { return faceColor; }

    // The index in textInfo().links of the link whose glyphs lie under `screenPoint`,
    // mapped through `camera` (null: a screen-space overlay); -1 when none does.
    int FindIntersectingLink(Vector2 screenPoint, const Camera* camera);
};

}  // namespace pw
