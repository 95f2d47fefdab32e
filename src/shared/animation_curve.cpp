/*
 * Evaluates keyframed curves and converts them to and from JSON. Evaluate relies on keys sorted by
 * time; FromJson checks that order, while keys put straight into the public vector get no check.
 * Loading fills a temporary list and hands it over only after every key has passed, so a failed
 * load leaves the earlier curve as it was.
 */
#include "shared/animation_curve.h"

#include <cmath>

namespace pw {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    std::size_t i = 1;
    // Keys may share a time and so form a step. With key times 0, 1, 1, 2, time 1 stops at the
    // first of the pair and gives its value, while 1.5 runs on from the second.
    while (keys[i].time < time)
        ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The tangents are per unit of time but t runs from 0 to 1, hence the factor span. With values
    // 0 and 1 and flat tangents, t = 0.25 gives 0.15625.
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent +
           (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * b.inTangent;
}

Json FieldTraits<AnimationCurve>::ToJson(const AnimationCurve& v) {
    Json out = Json::array();
    for (const Keyframe& k : v.keys) {
        // The short form drops the tangents, so it is used only when both are 0, which is what
        // Keyframe gives them on reading.
        if (k.inTangent == 0 && k.outTangent == 0) {
            out.push_back(Json::array({JsonNumber(k.time), JsonNumber(k.value)}));
        } else {
            out.push_back(Json{{"time", JsonNumber(k.time)},
                               {"value", JsonNumber(k.value)},
                               {"inTangent", JsonNumber(k.inTangent)},
                               {"outTangent", JsonNumber(k.outTangent)}});
        }
    }
    return out;
}

namespace {

bool ReadNumber(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Tested as a double, before the cast, because a finite double can lie beyond the range of a
    // float.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) return false;
    out = static_cast<float>(d);
    return true;
}

Result<> ReadKey(const Json& j, Keyframe& k) {
    if (j.is_array()) {
        if (j.size() != 2 || !ReadNumber(j[0], k.time) || !ReadNumber(j[1], k.value))
            return Fail("a key is [time, value] with two numbers");
        return {};
    }
    if (!j.is_object()) return Fail("a key is [time, value] or an object");
    for (const auto& [name, value] : j.items()) {
        float* target = name == "time"         ? &k.time
                        : name == "value"      ? &k.value
                        : name == "inTangent"  ? &k.inTangent
                        : name == "outTangent" ? &k.outTangent
                                               : nullptr;
        if (!target) return Fail("unknown key field \"" + name + "\"");
        if (!ReadNumber(value, *target)) return Fail("\"" + name + "\" must be a number");
    }
    // Tangents may be left out and stay 0; a missing time or value would also read as 0, so it is
    // refused here.
    if (!j.contains("time") || !j.contains("value")) return Fail("a key needs a time and a value");
    return {};
}

}  // namespace

Result<> FieldTraits<AnimationCurve>::FromJson(AnimationCurve& v, const Json& j, FieldContext&) {
    if (!j.is_array()) return Fail("expected an array of keys");
    std::vector<Keyframe> keys(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (auto key = ReadKey(j[i], keys[i]); !key)
            return Fail("key " + std::to_string(i) + ": " + key.Error().problem);
        // Equal times pass; only a step back in time is refused.
        if (i > 0 && keys[i].time < keys[i - 1].time)
            return Fail("key " + std::to_string(i) + ": keys must come in increasing time");
    }
    v.keys = std::move(keys);
    return {};
}

}  // namespace pw
