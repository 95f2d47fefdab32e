// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to how far
// the value has gone. The standard set, with the usual formulas; the back curves use
// the overshoot 1.70158, so OutBack passes 1 by about 10 % before it settles.
//
// Content names a curve by its enumerator's name ("Linear", "OutBack", "InOutQuad").
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/describe.h"

namespace pw {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The overshoot of the back curves.
inline constexpr float BACK_OVERSHOOT = 1.70158f;

// The curve at progress t; t is clamped to [0, 1], and every curve gives 0 at 0 and 1
// at 1. Back and elastic curves leave [0, 1] in between.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

template <>
struct FieldTraits<Ease> {
    static Json ToJson(Ease v) { return std::string(EaseName(v)); }
    static Result<> FromJson(Ease& v, const Json& j, FieldContext&);
};

}  // namespace pw
