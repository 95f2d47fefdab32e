/*
 * Drives popups frame by frame on a headless stage and checks how the box's scale, the dimmer and
 * the callbacks move together. Show and Hide each take 30 frames, so most tests stop after 29 to
 * see that nothing has finished, then step once more. The canvas test adds layout to ask which
 * object takes a press, and the last test covers the texts of PopupBase.
 */
#include "startup/animated_ui.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/rich_text_label.h"
#include "startup/popup_base.h"
#include "startup_stage.h"

namespace pw {
namespace {

using test::StartupStage;

TEST(AnimatedUI, StartsClosedAndOpensInHalfASecondThenCallsBack) {
    StartupStage s;
    GameObject* root = s.rt.AddRoot(StartupStage::Popup("Popup"));
    auto* popup = root->GetComponent<AnimatedUI>();
    Image* dimmer = popup->imgDimmer;
    // The first frame puts the popup in its closed state. The fixture builds the box inactive, and
    // from here on it is active but at scale 0, so closed means scaled away rather than switched
    // off.
    s.Frames(1);
    EXPECT_FALSE(dimmer->gameObject()->activeSelf());
    EXPECT_EQ(dimmer->color.a, 0);
    EXPECT_EQ(popup->box->transform().localScale, (Vector3{0, 0, 0}));
    EXPECT_TRUE(popup->box->activeSelf());
    EXPECT_TRUE(root->activeSelf());

    int shown = 0;
    popup->Show([&] { ++shown; });
    EXPECT_TRUE(dimmer->gameObject()->activeSelf());
    s.Frames(29);
    EXPECT_EQ(shown, 0);
    EXPECT_GT(popup->box->transform().localScale.x, 1);  // out-back overshoots near its end
    s.Frames(1);                                         // 0.5 s
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(popup->box->transform().localScale, (Vector3{1, 1, 1}));
    EXPECT_NEAR(dimmer->color.a, 0.75f, 1e-6);
    // A further second of frames shows that the callback runs once and is not repeated while the
    // popup stays open.
    s.Frames(60);
    EXPECT_EQ(shown, 1);
}

TEST(AnimatedUI, HideTakesTheDimmerAwayBeforeItsCallback) {
    StartupStage s;
    auto* popup = s.rt.AddRoot(StartupStage::Popup("Popup"))->GetComponent<AnimatedUI>();
    s.Frames(1);
    popup->Show({});
    s.Frames(30);

    // Starts as true so that the check for false below can pass only if the callback ran and found
    // the dimmer already inactive.
    bool dimmerWasActive = true;
    int closed = 0;
    popup->Hide([&] {
        ++closed;
        dimmerWasActive = popup->imgDimmer->gameObject()->activeSelf();
    });
    s.Frames(29);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(popup->imgDimmer->gameObject()->activeSelf());
    s.Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dimmerWasActive);
    EXPECT_TRUE(s.Closed("/Popup"));
}

TEST(AnimatedUI, ALaterCallDecidesAndEveryCallbackStillRuns) {
    StartupStage s;
    auto* popup = s.rt.AddRoot(StartupStage::Popup("Popup"))->GetComponent<AnimatedUI>();
    s.Frames(1);
    std::vector<std::string> calls;
    popup->Show([&] { calls.push_back("shown"); });
    s.Frames(10);
    // Hide comes at frame 10 of the opening, so the two overlap: the show's callback is due at
    // frame 30 and the hide's at frame 40. Being overtaken must not drop the first callback.
    popup->Hide([&] { calls.push_back("closed"); });
    s.Frames(20);
    EXPECT_EQ(calls, std::vector<std::string>{"shown"});
    s.Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"shown", "closed"}));
    EXPECT_TRUE(s.Closed("/Popup"));

    // A Show right after a Hide: the show decides the box, while the hide's callback, which
    // runs first, still takes the dimmer away.
    calls.clear();
    popup->Hide([&] { calls.push_back("closed"); });
    popup->Show([&] { calls.push_back("shown"); });
    // Both calls were made on the same frame and end together 30 frames later, with callbacks in
    // call order. The box ends at full scale with its dimmer off, a mix that only this order of
    // calls gives.
    s.Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "shown"}));
    EXPECT_TRUE(s.Shown("/Popup"));
    EXPECT_FALSE(popup->imgDimmer->gameObject()->activeSelf());
}

// A closed popup is a box at scale 0: it must not take presses meant for the screen
// behind it, while an open one's dimmer takes every press outside its box.
TEST(AnimatedUI, OnlyAnOpenPopupTakesThePointer) {
    StartupStage s;
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    auto start = std::make_unique<GameObject>("BtnStart");
    start->AddComponent<RectTransform>()->sizeDelta = {300, 120};
    start->AddComponent<Image>();
    start->AddComponent<Button>();
    canvas->AddChild(std::move(start));
    auto popup = StartupStage::Popup("Popup");
    popup->AddComponent<RectTransform>()->anchorMax = {1, 1};
    popup->Find("Dimmer")->AddComponent<RectTransform>()->anchorMax = {1, 1};
    popup->Find("Box")->AddComponent<RectTransform>()->sizeDelta = {600, 400};
    popup->Find("Box")->AddComponent<Image>();
    // The empty name stands for the popup's root. Anchors from 0 to 1 with a zero sizeDelta
    // stretch both the root and the dimmer over the whole canvas.
    for (const char* part : {"", "Dimmer"}) {
        RectTransform* rect = part[0] ? popup->Find(part)->GetComponent<RectTransform>()
                                      : popup->GetComponent<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->sizeDelta = {0, 0};
    }
    // Taken before the popup is moved into the canvas; the move hands over ownership but leaves
    // the object where it is, so the pointer stays good.
    auto* animated = popup->GetComponent<AnimatedUI>();
    canvas->AddChild(std::move(popup));
    s.rt.AddRoot(std::move(canvas));
    s.Frames(1);

    // A 600 by 400 box centred on (640, 360) spans x 340 to 940 and y 160 to 560, so it covers the
    // start button in the middle and leaves the corner to the dimmer.
    const Vector2 middle{640, 360}, corner{20, 20};
    EXPECT_EQ(s.ui.PressTargetAt(middle), s.Find("/Canvas/BtnStart"));
    EXPECT_EQ(s.ui.PressTargetAt(corner), nullptr);
    animated->Show({});
    s.Frames(30);
    EXPECT_EQ(s.ui.Raycast(middle)->gameObject(), s.Find("/Canvas/Popup/Box"));
    EXPECT_EQ(s.ui.Raycast(corner)->gameObject(), s.Find("/Canvas/Popup/Dimmer"));
    animated->Hide({});
    s.Frames(30);
    EXPECT_EQ(s.ui.PressTargetAt(middle), s.Find("/Canvas/BtnStart"));
}

TEST(PopupBase, EmptiesItsTextsWhenItStarts) {
    StartupStage s;
    auto root = std::make_unique<GameObject>("Popup");
    auto* popup = root->AddComponent<PopupBase>();
    auto title = std::make_unique<GameObject>("Title");
    popup->tmpTitle = title->AddComponent<RichTextLabel>();
    popup->tmpTitle->text = "Placeholder";
    // Both fields point at one label, so neither is null when the popup starts.
    popup->tmpDesc = popup->tmpTitle;
    root->AddChild(std::move(title));
    s.rt.AddRoot(std::move(root));
    s.Frames(1);
    EXPECT_EQ(popup->tmpTitle->text, "");
    EXPECT_EQ(FieldsToJson(*popup).begin().key(), "imgDimmer");
}

}  // namespace
}  // namespace pw
