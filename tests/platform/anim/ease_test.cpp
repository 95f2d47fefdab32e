/*
 * Checks the easing functions by sample values, by the ends that the curves share and by the way
 * content names a curve. The second test walks the enum by number and also sends each name through
 * EaseName and EaseFromName, so a curve without a usable name fails there. The last test reads a
 * curve through FieldTraits, with a context that finds no objects.
 */
#include "platform/anim/ease.h"
#include "support/problem.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Values of the standard formulas, worked out apart from the code.
TEST(Ease, MatchesTheStandardFormulasAtSamplePoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutBack, 0.5f, 1.0876975f},  // the overshoot 1.70158 peaks above 1
        {Ease::OutBack, 0.25f, 0.8174097f},
        {Ease::InBack, 0.5f, -0.0876975f},  // and dips below 0 on the way in
        {Ease::InBack, 0.8f, 0.2941978f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::OutElastic, 0.3f, 0.875f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsNamedInContent) {
    // This needs enumerators numbered from 0 without gaps and InOutBounce as the last; a curve
    // added after it would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        // Compared exactly, since tweens are expected to land on their end value without a
        // rounding error.
        EXPECT_EQ(Evaluate(ease, 0), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f) << EaseName(ease);
        // Progress outside the tween is held at its ends.
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << EaseName(ease);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
}

TEST(Ease, ContentNamesACurveOrGetsTheListOfNames) {
    struct NoContext final : FieldContext {
        GameObject* FindObject(std::string_view) override { return nullptr; }
    } ctx;
    Ease e = Ease::Linear;
    EXPECT_EQ(test::ProblemOf(FieldTraits<Ease>::FromJson(e, "InOutQuad", ctx)), "");
    EXPECT_EQ(e, Ease::InOutQuad);
    // Names are case-sensitive: "outback" is refused with a text that holds the right spelling,
    // and e keeps the InOutQuad read before.
    std::string err = test::ProblemOf(FieldTraits<Ease>::FromJson(e, "outback", ctx));
    EXPECT_NE(err.find("OutBack"), std::string::npos) << err;
    EXPECT_EQ(e, Ease::InOutQuad);
    EXPECT_FALSE(test::ProblemOf(FieldTraits<Ease>::FromJson(e, 3, ctx)).empty());
}

}  // namespace
}  // namespace pw
