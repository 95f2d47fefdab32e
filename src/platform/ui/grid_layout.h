// A grid layout: places the active children of its element in cells of `cellSize`,
// left to right and then top to bottom, `spacing` apart, inside the element's
// rectangle less its padding. The block of cells sits in that area as childAlignment
// says (UpperLeft ... MiddleRight ... LowerRight). constraintCount > 0 fixes the number
// of columns; 0 fits as many as the width allows (at least one). With fitHeight the
// element's height becomes that of its rows plus padding (a scroll view's content).
//
// Each placed child gets its anchors at the parent's top left, its size set to the
// cell, and the anchored position that makes its rectangle fill the cell, whatever its
// pivot.
//
// Fields, in order: padding (left, right, top, bottom), cellSize, spacing,
// childAlignment, constraintCount, fitHeight.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/alignment.h"

namespace pw {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

template <>
struct FieldTraits<Padding> {
    static Json ToJson(Padding v);
    static Result<> FromJson(Padding& v, const Json& j, FieldContext&);
};

class GridLayout final : public Typed<GridLayout, Component> {
  public:
    static constexpr std::string_view TYPE = "GridLayout";

    Padding padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Alignment childAlignment = Alignment::UpperLeft;
    int32_t constraintCount = 0;
    bool fitHeight = false;

    std::string_view DumpKey() const override { return "gridLayout"; }
    void Describe(Describer& d) override;

    // Places the children now (the UI does it every frame before pointer events and
    // drawing).
    void Apply();
    // The number of columns the grid uses for `childCount` children.
    int Columns(int childCount) const;
};

}  // namespace pw
