/*
 * Converts alignments to and from their content names and to fractions, relying on the enum
 * running row by row, three to a row.
 */
#include "platform/ui/alignment.h"

#include <array>

namespace pw {

namespace {
// Indexed by the enum's value, so both must keep the same order.
constexpr std::array<std::string_view, 9> NAMES = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                   "LowerLeft",  "LowerCenter",  "LowerRight"};
}

std::string_view AlignmentName(Alignment a) {
    return NAMES[static_cast<std::size_t>(a)];
}

float HorizontalFraction(Alignment a) {
    // MiddleRight is 5: 5 % 3 = 2 gives 1 across, and 5 / 3 = 1 gives 0.5 down.
    return static_cast<float>(static_cast<int>(a) % 3) / 2;
}

float VerticalFraction(Alignment a) {
    return static_cast<float>(static_cast<int>(a) / 3) / 2;
}

// Names must match exactly, case included; on failure `v` keeps its value.
Result<> FieldTraits<Alignment>::FromJson(Alignment& v, const Json& j, FieldContext&) {
    if (j.is_string())
        for (std::size_t i = 0; i < NAMES.size(); ++i)
            if (j.get<std::string>() == NAMES[i]) {
                v = static_cast<Alignment>(i);
                return {};
            }
    return Fail(
        "expected an alignment: UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
        "MiddleCenter, MiddleRight, LowerLeft, LowerCenter or LowerRight");
}

}  // namespace pw
