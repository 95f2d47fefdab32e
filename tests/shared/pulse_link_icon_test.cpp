/*
 * Tests several small shared behaviours: a pulse that scales its object along a curve, a list of
 * pictures turned into child images, links opened from a label, and events passed on to analytics.
 * The pulse and curve tests share one three-key curve, whose known top and ends give the expected
 * scales. LinkStage places its text where a click in the middle of the screen meets the link. The
 * stage's log and its record of opened addresses then show what a click did.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "shared/button_sizing.h"
#include "shared/ga_manager.h"
#include "shared/icon_preview.h"
#include "shared/open_hyperlinks.h"
#include "shared_stage.h"
#include "support/problem.h"

namespace pw {
namespace {

using test::SharedStage;

// Rises from 1 to 1.2 and falls back over one unit of time.
AnimationCurve Pulse() {
    // Keys are time and value pairs in rising time order.
    return AnimationCurve({{0, 1}, {0.5f, 1.2f}, {1, 1}});
}

TEST(ButtonSizing, PulsesOnceASecondAndStopsWhereItIsWhenDisabled) {
    SharedStage s;
    auto object = std::make_unique<GameObject>("Lyric");
    auto* pulse = object->AddComponent<ButtonSizing>();
    pulse->aCurve = Pulse();
    GameObject* lyric = s.rt.AddRoot(std::move(object));

    // 30 frames of 1/60 s bring the step to 0.5, so the default speed is one curve length a
    // second.
    s.Frames(30);  // half a pulse: the top of the curve
    EXPECT_NEAR(pulse->step, 0.5f, 1e-5);
    EXPECT_NEAR(lyric->transform().localScale.x, 1.2f, 1e-4);
    // The pulse writes the whole scale vector, with 0 for z, and does not keep the object's own
    // depth.
    EXPECT_EQ(lyric->transform().localScale.z, 0);

    pulse->SetEnabled(false);
    // 45 more frames would have carried a running pulse past its end, so an unchanged step shows
    // that it stood still.
    s.Frames(45);
    EXPECT_NEAR(lyric->transform().localScale.y, 1.2f, 1e-4);
    EXPECT_NEAR(pulse->step, 0.5f, 1e-5);

    // Each pulse lasts a second, plus at most the frame that overshoots its end.
    pulse->SetEnabled(true);
    // The pulse resumes at 0.5 with 30 frames already behind it. Starting at -30 counts them in: a
    // reset at frame 30 gives 30 - (-30) = 60.
    int frames = 0, lastReset = -30;
    std::vector<int> lengths;
    // The limit of 400 ends the loop if the step never returns to exactly 0; three resets need
    // about 150 frames.
    while (lengths.size() < 3 && frames < 400) {
        s.Frames(1);
        ++frames;
        if (pulse->step == 0) {
            lengths.push_back(frames - lastReset);
            lastReset = frames;
            EXPECT_NEAR(pulse->objScale, 1.0f, 1e-4);  // the curve's end, not its start again
        }
    }
    ASSERT_EQ(lengths.size(), 3u);
    // Sixty float steps of 1/60 may add up to slightly under 1, and then it takes a 61st to reach
    // the end.
    for (int length : lengths)
        EXPECT_TRUE(length == 60 || length == 61) << length;
}

TEST(ButtonSizing, AFastPulseResetsToZeroAfterOvershooting) {
    SharedStage s;
    auto object = std::make_unique<GameObject>("Lyric");
    auto* pulse = object->AddComponent<ButtonSizing>();
    pulse->aCurve = Pulse();
    pulse->scaleSpeed = 5;
    s.rt.AddRoot(std::move(object));
    s.Frames(13);  // 13 x 5/60 = 1.083: past the end in the 13th frame
    EXPECT_EQ(pulse->step, 0);
    // The 0.083 beyond the end is dropped at the reset. Had it been carried over, the step would
    // now be 0.167 and not 0.083.
    s.Frames(1);
    EXPECT_NEAR(pulse->step, 5.0f / 60, 1e-6);
}

TEST(AnimationCurve, HoldsItsEndsAndReadsKeysFromContent) {
    const AnimationCurve curve = Pulse();
    EXPECT_EQ(curve.Evaluate(-1), 1);
    EXPECT_EQ(curve.Evaluate(0.5f), 1.2f);
    EXPECT_EQ(curve.Evaluate(7), 1);
    EXPECT_GT(curve.Evaluate(0.25f), 1);
    EXPECT_LT(curve.Evaluate(0.25f), 1.2f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0);

    // Reading a field may ask for objects by path; a curve refers to none, so the lookup can
    // answer null.
    struct FieldsOnly final : FieldContext {
        GameObject* FindObject(std::string_view) override { return nullptr; }
    } ctx;
    // A key may be a pair of time and value or an object with named members, and one list may mix
    // both forms. Tangents may be left out.
    AnimationCurve read;
    EXPECT_EQ(test::ProblemOf(FieldTraits<AnimationCurve>::FromJson(
                  read, Json::parse(R"([[0, 1], {"time": 1, "value": 2, "inTangent": 3}])"), ctx)),
              "");
    ASSERT_EQ(read.keys.size(), 2u);
    EXPECT_EQ(read.keys[1].inTangent, 3);
    // In turn: no list, a key without a value, times that go backwards, a value that is not a
    // number, and an object without its value.
    for (const char* bad : {R"({"time": 0})", R"([[0]])", R"([[1, 0], [0, 1]])",
                            R"([{"time": 0, "value": "big"}])", R"([{"time": 0}])"}) {
        // A failed read must leave the target as it was, so the curve still has its three keys
        // afterwards.
        AnimationCurve kept = Pulse();
        EXPECT_NE(
            test::ProblemOf(FieldTraits<AnimationCurve>::FromJson(kept, Json::parse(bad), ctx)), "")
            << bad;
        EXPECT_EQ(kept.keys.size(), 3u) << bad;
    }
}

TEST(IconPreview, MakesOneImageChildPerPictureInOrder) {
    SharedStage s;
    auto object = std::make_unique<GameObject>("Icons");
    object->AddComponent<RectTransform>();
    auto* preview = object->AddComponent<IconPreview>();
    for (const char* name : {"pictures/cat", "pictures/dog", "pictures/fish"})
        preview->icons.push_back(test::PictureNamed(name));
    GameObject* icons = s.rt.AddRoot(std::move(object));

    // The children are there as soon as the root is added, before any frame has run.
    ASSERT_EQ(icons->childCount(), 3u);
    const char* names[] = {"icon0", "icon1", "icon2"};
    const char* sprites[] = {"pictures/cat", "pictures/dog", "pictures/fish"};
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject* child = icons->GetChild(i);
        EXPECT_EQ(child->name(), names[i]);
        ASSERT_NE(child->GetComponent<RectTransform>(), nullptr);
        ASSERT_NE(child->GetComponent<Image>(), nullptr);
        EXPECT_EQ(child->GetComponent<Image>()->sprite->name, sprites[i]);
    }
    // The field is left pointing at the last child made, and it is written out as that object's
    // path.
    EXPECT_EQ(FieldsToJson(*preview)["icon"], "/Icons/icon2");
}

// A label filling the middle of the screen; its only text is one link, centred.
struct LinkStage : SharedStage {
    explicit LinkStage(const std::string& id) {
        auto canvasObject = std::make_unique<GameObject>("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
        auto labelObject = std::make_unique<GameObject>("About");
        labelObject->AddComponent<RectTransform>()->sizeDelta = {400, 100};
        label = labelObject->AddComponent<RichTextLabel>();
        label->text = "<link=\"" + id + "\">Our page</link>";
        label->alignment = Alignment::MiddleCenter;
        links = labelObject->AddComponent<OpenHyperlinks>();
        canvasObject->AddChild(std::move(labelObject));
        rt.AddRoot(std::move(canvasObject));
        // The click is matched against the placed text, so a frame and a layout must come before
        // the first one.
        Frames(1);
        ui.Layout();
    }
    // Calls the handler directly, without the UI's own hit test, so even a point far outside the
    // label reaches it and the behaviour itself must find the link.
    void ClickAt(Vector2 screenPoint) {
        PointerEvent event;
        event.position = screenPoint;
        links->OnPointerClick(event);
    }
    RichTextLabel* label = nullptr;
    OpenHyperlinks* links = nullptr;
};

TEST(OpenHyperlinks, OpensOnlyWebAndMailLinksUnderThePointer) {
    struct Case {
        std::string id;
        bool opened;
    };
    // What decides is the scheme at the front, but a web address with a line break in it is
    // refused too.
    for (const Case& c :
         {Case{"https://example.org/pelliwink", true}, Case{"mailto:hello@example.org", true},
          Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
          Case{"https://a.org/\nrm", false}, Case{"", false}}) {
        LinkStage s(c.id);
        s.ClickAt({100, 100});  // beside the text: nothing at all
        EXPECT_TRUE(s.log.empty());
        s.ClickAt({640, 360});
        ASSERT_FALSE(s.log.empty()) << c.id;
        // The click is logged whether or not the link opens, and the first entry holds the id only
        // up to a line break. Without a break, find gives npos and substr keeps the whole id.
        EXPECT_EQ(s.log[0], "Click on Link : " + c.id.substr(0, c.id.find('\n')));
        EXPECT_EQ(s.backend.openedUrls().size(), c.opened ? 1u : 0u) << c.id;
        if (c.opened) {
            EXPECT_EQ(s.backend.openedUrls()[0], c.id);
        }
    }
}

TEST(GAManager, ForwardsEventsToTheAnalyticsObserverOnly) {
    SharedStage s;
    GAManager::Initialize();
    GAManager::SendDesignEvent("MainMenu:Open");
    // Exactly one entry also shows that Initialize sends no event of its own.
    EXPECT_EQ(s.analytics, std::vector<std::string>{"MainMenu:Open"});
    EXPECT_TRUE(s.backend.openedUrls().empty());
}

}  // namespace
}  // namespace pw
