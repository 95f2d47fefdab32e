// A vertical scroll view: `content` (a child element, usually taller than the view)
// slides up and down inside `viewport` (its own element when none is set), which clips
// everything under the scroll view. verticalNormalizedPosition says where: 1 shows the
// top of the content, 0 its bottom; a content no taller than the viewport stays at its
// top. The UI places the content from the position every frame, and a pointer dragged
// over the view moves the position (a drag of more than DRAG_THRESHOLD pixels is no
// click). The content is held at the viewport's top (anchors and pivot at the top).
//
// Fields, in order: content, viewport, verticalNormalizedPosition.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace pw {

class RectTransform;

class ScrollRect final : public Typed<ScrollRect, Component> {
  public:
    static constexpr std::string_view TYPE = "ScrollRect";
    static constexpr float DRAG_THRESHOLD = 10;

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    float verticalNormalizedPosition = 1;

    std::string_view DumpKey() const override { return "scrollRect"; }
    void Describe(Describer& d) override;

    // Sets the position (clamped to 0 ... 1) and places the content.
    void SetVerticalNormalizedPosition(float position);
    // Places the content from the position now.
    void Apply();
    // Moves the content by `pixels` (screen pixels, y down: dragging down shows what is
    // above).
    void ScrollBy(float pixels);
    RectTransform* viewRect() const;
    // How far the content can move: its height less the viewport's, at least 0.
    float ScrollRange() const;
};

}  // namespace pw
