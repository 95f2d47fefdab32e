// Where a block sits inside a rectangle: grid layouts place their cells and labels
// their lines by it. Written in content by name ("UpperLeft" ... "LowerRight").
#pragma once

#include <string_view>

#include "platform/core/describe.h"

namespace pw {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

std::string_view AlignmentName(Alignment a);
// How far right the block sits: 0 at the left edge, 0.5 centred, 1 at the right edge.
float HorizontalFraction(Alignment a);
// How far down the block sits: 0 at the top, 0.5 centred, 1 at the bottom.
float VerticalFraction(Alignment a);

template <>
struct FieldTraits<Alignment> {
    static Json ToJson(Alignment v) { return std::string(AlignmentName(v)); }
    static Result<> FromJson(Alignment& v, const Json& j, FieldContext&);
};

}  // namespace pw
