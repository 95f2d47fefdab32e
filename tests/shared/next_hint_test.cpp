#include "shared/next_hint.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "shared_stage.h"

namespace pw {
namespace {

using test::SharedStage;

// The hint swells the button up to 1 + amount and back once a period, from the button's
// own scale, and the first press leaves the button at that scale for good.
TEST(NextHint, BreathesUntilTheFirstPressAndThenStandsStill) {
    SharedStage s;
    auto object = std::make_unique<GameObject>("BtnNext");
    auto* button = object->AddComponent<Button>();
    auto* hint = object->AddComponent<NextHint>();
    hint->period = 1;
    hint->amount = 0.2f;
    object->transform().localScale = {2, 2, 1};
    GameObject* next = s.rt.AddRoot(std::move(object));

    s.Frames(31);  // about half a period: near the top of the swell
    EXPECT_NEAR(next->transform().localScale.x, 2 * 1.2f, 0.01);
    EXPECT_NEAR(next->transform().localScale.z, 1.2f, 0.01);
    s.Frames(30);  // about a whole period: back near the button's own size
    EXPECT_NEAR(next->transform().localScale.x, 2, 0.01);

    s.Frames(15);
    EXPECT_GT(next->transform().localScale.x, 2.05f);
    button->Click();
    EXPECT_TRUE(hint->pressed());
    EXPECT_EQ(next->transform().localScale, (Vector3{2, 2, 1}));
    s.Frames(40);
    EXPECT_EQ(next->transform().localScale, (Vector3{2, 2, 1}));
}

TEST(NextHint, SaysWhatItNeeds) {
    NextHint hint;
    hint.period = 0;
    hint.amount = 2;
    std::vector<std::string> problems;
    hint.CheckContent(problems);
    EXPECT_EQ(problems.size(), 3u);  // the period, the amount, the missing button
}

}  // namespace
}  // namespace pw
