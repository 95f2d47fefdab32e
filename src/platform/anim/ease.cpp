/*
 * Computes the easing curves and translates them to and from their names. Evaluate clamps the
 * progress and picks a formula by enumerator; the polynomial and bounce curves go through small
 * helpers that mirror one base curve into its other forms. The name table is indexed by enumerator
 * value and serves both directions of lookup, as well as the error message for an unknown name.
 */
#include "platform/anim/ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pw {

namespace {

constexpr float PI = 3.14159265358979f;

constexpr std::array<std::string_view, 31> NAMES = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};
// This checks the count but not the order: two swapped names would still compile, and each curve
// would answer to the other's name.
static_assert(NAMES.size() == static_cast<std::size_t>(Ease::InOutBounce) + 1);

// t^n for the polynomial families.
float Power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}
float InPower(float t, int n) {
    return Power(t, n);
}
// The in curve turned half round: for n = 3, t = 0.5 gives 1 - 0.125 = 0.875.
float OutPower(float t, int n) {
    return 1 - Power(1 - t, n);
}
// The factor 2^(n-1) brings the first half to exactly 0.5 at the middle, where the second takes
// over. For n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

// Four parabolic arcs, changing at t of about 0.364, 0.727 and 0.909. n1 is d1 squared, so the
// first arc reaches 1 at 1 / d1. Each later arc shifts t to its own centre and is lifted so that
// it touches 1 at both ends: the second has a half-width of 0.5 / d1, which gives 0.25 + 0.75.
// Changing one constant alone opens a jump between arcs.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Beyond 1 the circular curves would take the root of a negative number, and the exact tests
    // against 0 and 1 below rely on the clamp as well.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float c1 = BACK_OVERSHOOT;
    // InOutBack halves the height of each side, and the larger overshoot, about 2.595, makes up
    // for that: it still passes its ends by about 10 %.
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1;
    // With 10 * t, c4 gives one full swing per 0.3 of progress; with 20 * t, c5 gives one per
    // 0.225.
    constexpr float c4 = 2 * PI / 3;
    constexpr float c5 = 2 * PI / 4.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * PI / 2);
        case Ease::OutSine:
            return std::sin(t * PI / 2);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1) / 2;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        // The exponential curves are pinned at the ends: 2^-10 is not quite 0.
        case Ease::InExpo:
            return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - Power(-2 * t + 2, 2)) + 1) / 2;
        // c3 - c1 is 1 only up to rounding, so the back curves' ends are pinned too.
        case Ease::InBack:
            // At 0 both terms vanish, so only the end at 1 needs pinning; OutBack is the mirror
            // case.
            return t == 1 ? 1 : c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return t == 0 ? 0 : 1 + c3 * Power(t - 1, 3) + c1 * Power(t - 1, 2);
        case Ease::InOutBack:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? (Power(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (Power(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            // Unpinned, the formula gives about -0.0005 at t = 0 instead of 0.
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                       : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half is a bounce at double speed and half height: OutBounce(0.5) is 0.765625,
            // so t = 0.25 gives about 0.117 and t = 0.75 about 0.883.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only when ease holds no enumerator's value; the progress then passes through as if
    // linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    return NAMES[static_cast<std::size_t>(ease)];
}

// The match is exact, case included: "outBack" finds nothing.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

Result<> FieldTraits<Ease>::FromJson(Ease& v, const Json& j, FieldContext&) {
    // A value that is not a string ends in the same failure as an unknown name, and v keeps its
    // value.
    if (j.is_string())
        if (auto ease = EaseFromName(j.get<std::string>())) {
            v = *ease;
            return {};
        }
    std::string names;
    for (std::string_view n : NAMES)
        names += (names.empty() ? "" : ", ") + std::string(n);
    return Fail("expected an easing: " + names);
}

}  // namespace pw
