// A keyframed float function of time, such as the pulse of ButtonSizing.
//
// Between two keys the value follows a cubic Hermite segment through both values, with
// the out-tangent of the first key and the in-tangent of the second (units of value per
// unit of time; 0, the default, gives a flat, eased turn at the key). Before the first
// key the curve holds the first value and after the last key the last value. A curve
// without keys is 0 everywhere.
//
// Content writes a curve as an array of keys, each [time, value] or
// {"time": t, "value": v, "inTangent": a, "outTangent": b}; keys must come in
// increasing time.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace pw {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {}

    float Evaluate(float time) const;

    std::vector<Keyframe> keys;
};

template <>
struct FieldTraits<AnimationCurve> {
    static Json ToJson(const AnimationCurve& v);
    static Result<> FromJson(AnimationCurve& v, const Json& j, FieldContext&);
};

}  // namespace pw
