/*
 * Runs the screen fade and the scene change built on it one frame at a time, with no real window.
 * RegisterScenes gives three scene names the same content, so a load ends on a new Fade and a new
 * Changer, and its listener notes the loads in order. The frame counts follow from two numbers: a
 * frame is 1/60 s and the fade moves by 0.8 a second. Clearing from opaque therefore takes 75
 * frames, while a scene change waits 48, because it takes the 0.8 as seconds.
 */
#include "shared/fade.h"

#include <gtest/gtest.h>

#include "platform/core/routine.h"
#include "shared/change_scene.h"
#include "shared/scenes.h"
#include "shared_stage.h"

namespace pw {
namespace {

using test::DT;
using test::SharedStage;

// A controller that changes scene through the fade, as the menus do.
class Changer final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Changer";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Changer>(*this); }
    void Go(std::string scene, double delay = 0) {
        StartCoroutine(ChangeSceneSteps(*gameObject(), std::move(scene), delay));
    }
};

std::unique_ptr<GameObject> Screen(bool withFade = true) {
    auto object = std::make_unique<GameObject>("Main");
    if (withFade) object->AddComponent<Fade>()->texture2D = test::PictureNamed("ui/fade");
    object->AddComponent<Changer>();
    return object;
}

// The handle keeps `loaded` filled while it lives.
Subscription RegisterScenes(SharedStage& s, std::vector<std::string>& loaded) {
    // The factory builds new objects at each load, so a Fade or Changer found before a load must
    // be looked up again after it.
    for (std::string_view name : {Scenes::LOADING, Scenes::MAIN_MENU, Scenes::PICTIONARY}) {
        s.rt.RegisterScene(std::string(name), [] {
            std::vector<std::unique_ptr<GameObject>> roots;
            roots.push_back(Screen());
            return roots;
        });
    }
    // The listener writes through a reference, so the vector has to outlive the handle; the tests
    // declare `loaded` first for that reason.
    return s.rt.AddSceneLoadedListener(
        [&loaded](const std::string& name) { loaded.push_back(name); });
}

TEST(Fade, NeverOvershootsWhateverTheFrameTime) {
    struct Case {
        int dir;
        double dt;
        float expected;
    };
    // The long frames are the hard cases: at 0.9 s a step is 0.72, so the second would reach 1.44
    // if it were not held at 1.
    for (const Case c : {Case{1, DT, 1}, Case{1, 0.9, 1}, Case{-1, DT, 0}, Case{-1, 3.0, 0}}) {
        SharedStage s;
        Fade* fade = s.rt.AddRoot(Screen())->GetComponent<Fade>();
        s.Frames(1);  // starts transparent and clearing: stays at 0
        EXPECT_EQ(fade->alpha(), 0);
        // A fall needs a height to fall from: two frames of 0.7 s add 0.56 each, which ends at 1.
        if (c.dir < 0) {
            fade->BeginFade(1);
            s.Frames(2, 0.7);
        }
        fade->BeginFade(c.dir);
        for (int i = 0; i < 200; ++i) {
            s.rt.Frame(c.dt);
            ASSERT_GE(fade->alpha(), 0);
            ASSERT_LE(fade->alpha(), 1);
        }
        EXPECT_EQ(fade->alpha(), c.expected) << "dir " << c.dir << " dt " << c.dt;
    }
}

TEST(Fade, ASceneLoadMakesItOpaqueAndItClearsIn125Seconds) {
    SharedStage s;
    std::vector<std::string> loaded;
    const Subscription watch = RegisterScenes(s, loaded);
    s.rt.LoadSceneNow(Scenes::MAIN_MENU);  // as if loaded directly by a home button
    Fade* fade = s.rt.FindBehaviour<Fade>();
    EXPECT_EQ(fade->alpha(), 1);
    EXPECT_EQ(fade->fadeDir(), -1);
    EXPECT_EQ(Time::VSyncCount(), 0);

    // After 74 steps 1 - 74 x 0.8 / 60 = 0.013 is left, just less than one more step.
    s.Frames(74);
    EXPECT_GT(fade->alpha(), 0);
    s.Frames(1);  // 75 GUI passes of 1/60 s: 1.25 s
    EXPECT_NEAR(fade->alpha(), 0, 1e-5);

    // It draws the texture over the whole screen with its alpha, at depth 0.
    s.Frames(1);
    // The frame before takes any rounding remainder down to 0, so a single darkening step gives
    // 0.8 / 60.
    fade->BeginFade(1);
    s.Frames(1);
    DrawList list = s.ui.BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, DrawItem::Kind::Texture);
    EXPECT_EQ(list[0].picture, "ui/fade");
    EXPECT_NEAR(list[0].color.a, 0.8f / 60, 1e-6);
    EXPECT_EQ(list[0].corners[2].x, 1280);
    EXPECT_EQ(list[0].corners[0].y, 720);
    EXPECT_EQ(s.ui.guiDepth, 0);
}

TEST(ChangeScene, WaitsTheFadeSpeedAsSecondsThenLoads) {
    SharedStage s;
    std::vector<std::string> loaded;
    const Subscription watch = RegisterScenes(s, loaded);
    s.rt.LoadSceneNow(Scenes::LOADING);
    s.Frames(80);  // cleared
    Fade* fade = s.rt.FindBehaviour<Fade>();
    ASSERT_EQ(fade->alpha(), 0);

    s.rt.FindBehaviour<Changer>()->Go(std::string(Scenes::MAIN_MENU));
    EXPECT_EQ(fade->fadeDir(), 1);  // darkening from the press, in the same frame
    // 47 frames are 0.783 s, one frame short of the wait.
    s.Frames(47);
    EXPECT_EQ(loaded, std::vector<std::string>{"1_Loading"});
    const float partWay = fade->alpha();
    EXPECT_NEAR(partWay, 0.8f * 47 / 60, 1e-4);  // about 0.63: not fully dark
    s.Frames(1);                                 // 48 frames: 0.8 s
    EXPECT_EQ(loaded, (std::vector<std::string>{"1_Loading", "2_MainMenu"}));
    EXPECT_EQ(s.rt.FindBehaviour<Fade>()->alpha(), 1);  // the new screen's fade
}

TEST(ChangeScene, TwoPressesLoadTheFirstScenePressedOnce) {
    SharedStage s;
    std::vector<std::string> loaded;
    const Subscription watch = RegisterScenes(s, loaded);
    s.rt.LoadSceneNow(Scenes::LOADING);
    s.Frames(2);
    auto* changer = s.rt.FindBehaviour<Changer>();
    changer->Go(std::string(Scenes::MAIN_MENU));
    // The later presses fall inside the first one's 48 frames. The 120 frames after them would
    // also outlast waits of their own, so a second load would show in the list.
    s.Frames(10);
    changer->Go(std::string(Scenes::PICTIONARY));
    changer->Go(std::string(Scenes::MAIN_MENU));
    s.Frames(120);
    EXPECT_EQ(loaded, (std::vector<std::string>{"1_Loading", "2_MainMenu"}));
}

TEST(ChangeScene, ADelayComesBeforeTheFadeAndAMissingFadeStillLeaves) {
    SharedStage s;
    std::vector<std::string> loaded;
    const Subscription watch = RegisterScenes(s, loaded);
    s.rt.LoadSceneNow(Scenes::LOADING);
    s.Frames(2);
    Fade* fade = s.rt.FindBehaviour<Fade>();
    s.rt.FindBehaviour<Changer>()->Go(std::string(Scenes::MAIN_MENU), 0.5);
    // The delay of 0.5 s is 30 frames, and the fade keeps clearing through the first 29; the 48
    // frames of the wait count only from there.
    s.Frames(29);
    EXPECT_EQ(fade->fadeDir(), -1);
    s.Frames(1);
    EXPECT_EQ(fade->fadeDir(), 1);
    s.Frames(47);
    EXPECT_EQ(loaded.size(), 1u);
    s.Frames(1);
    EXPECT_EQ(loaded.back(), "2_MainMenu");

    // The menu just loaded has a Fade on its own root, yet this object must report that it has
    // none: the fade is looked for on the object that changes scene. Without one there is no 0.8 s
    // wait, and a single frame is enough to leave.
    GameObject* bare = s.rt.AddRoot(Screen(false));
    s.Frames(1);
    bare->GetComponent<Changer>()->Go(std::string(Scenes::PICTIONARY));
    s.Frames(1);
    EXPECT_EQ(loaded.back(), "Pictionary");
    ASSERT_FALSE(s.log.empty());
    EXPECT_NE(s.log.back().find("No Fade on /Main"), std::string::npos);
}

}  // namespace
}  // namespace pw
