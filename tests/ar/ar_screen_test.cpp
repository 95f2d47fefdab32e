#include <gtest/gtest.h>

#include <cmath>

#include "ar_stage.h"

namespace pw::test {
namespace {

void ExpectAt(const ObjectScript* m, Vector3 world) {
    Vector3 p = m->transform().position();
    EXPECT_NEAR(p.x, world.x, 1e-4f) << m->gameObject()->name();
    EXPECT_NEAR(p.y, world.y, 1e-4f) << m->gameObject()->name();
    EXPECT_NEAR(p.z, world.z, 1e-4f) << m->gameObject()->name();
}

Vector3 PositionOf(const GameObject* o) {
    return o->transform().position();
}

// The angle between two rotations, in degrees.
float AngleBetween(Quaternion p, Quaternion q) {
    float d = std::fabs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w);
    return 2 * std::acos(std::min(1.0f, d)) * 180 / 3.14159265f;
}

TEST(ArScreen, ACardGoesFromNotYetFoundToOnCardToParkedToCleared) {
    ArStage s;
    ObjectScript* apple = s.a.models[0];
    ObjectScript* ant = s.a.models[1];
    // Not yet found: hidden, nothing on show.
    for (const Card* c : {&s.a, &s.b})
        for (ObjectScript* m : c->models)
            EXPECT_TRUE(ArStage::Hidden(m)) << m->gameObject()->name();
    EXPECT_EQ(s.controller->curShowingObj, nullptr);

    // On card: the found sound, no word or buttons, both models shown in their pose.
    s.spell->SetActive(true);
    s.Found(s.a);
    EXPECT_EQ(s.controller->audioSource->clip()->name, "sounds/found");
    EXPECT_TRUE(s.controller->audioSource->isPlaying());
    EXPECT_EQ(s.word(), "");
    EXPECT_TRUE(s.buttonsHidden());
    EXPECT_EQ(s.controller->curShowingObj, s.a.group);
    EXPECT_TRUE(ArStage::Shown(apple) && ArStage::Shown(ant));
    EXPECT_EQ(apple->transform().localPosition, (Vector3{-0.15f, 0.1f, 0}));
    EXPECT_TRUE(s.a.script->isFoundTarget());
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "Target tracked."), 1);
    EXPECT_NE(std::find(s.log.begin(), s.log.end(), "-0.150.1"), s.log.end())
        << "the saved x and y, with no separator";
    EXPECT_NE(std::find(s.log.begin(), s.log.end(),
                        "ResetState is working mSavePosition is (-0.15, 0.10, 0.00) ,mScale is "
                        "(1.00, 1.00, 1.00) and mSaveRotation is (0.00, 0.00, 0.00, 1.00)"),
              s.log.end());

    // Parked: still shown, at the two points; the camera back at the origin.
    s.camera->transform().localPosition = {1, 2, 3};
    s.camera->transform().localRotation = Quaternion::AngleAxis(30, {0, 1, 0});
    s.Lost(s.a);
    EXPECT_EQ(s.log.back(), "Target lost.");
    EXPECT_TRUE(ArStage::Shown(apple) && ArStage::Shown(ant));
    ExpectAt(apple, PositionOf(s.controller->pointStartOne));
    ExpectAt(ant, PositionOf(s.controller->pointStartTwo));
    EXPECT_EQ(s.camera->transform().position(), (Vector3{}));
    EXPECT_EQ(s.camera->transform().rotation(), Quaternion::Identity());

    // A tap on the parked apple: to the centre, the ant hidden, its word and buttons,
    // its animation; the spell button plays its spelling each time.
    s.Tap(apple);
    ExpectAt(apple, PositionOf(s.controller->pointDestination));
    EXPECT_TRUE(ArStage::Hidden(ant));
    EXPECT_EQ(s.word(), "apple");
    EXPECT_TRUE(s.buttonsShown());
    EXPECT_TRUE(ArStage::Playing(apple));
    EXPECT_FALSE(s.controller->audioSource->isPlaying()) << "made ready, not played";
    for (int press = 0; press < 2; ++press) {
        s.controller->PlayAudio();
        EXPECT_EQ(s.controller->audioSource->clip()->name, "ar/spelling/apple");
        EXPECT_TRUE(s.controller->audioSource->isPlaying());
        s.Frames(30);
    }

    // Cleared by delete: word and buttons gone, the group hidden.
    s.controller->DeleteModel();
    EXPECT_EQ(s.word(), "");
    EXPECT_TRUE(s.buttonsHidden());
    EXPECT_TRUE(ArStage::Hidden(apple) && ArStage::Hidden(ant));
    // Lost while cleared: moved to the parking points, still hidden.
    s.Found(s.a);
    s.controller->DeleteModel();
    s.Lost(s.a);
    EXPECT_TRUE(ArStage::Hidden(apple) && ArStage::Hidden(ant));
    ExpectAt(apple, PositionOf(s.controller->pointStartOne));
    // Found again: shown on the card in the saved pose.
    s.Found(s.a);
    EXPECT_TRUE(ArStage::Shown(apple) && ArStage::Shown(ant));
    EXPECT_EQ(apple->transform().localPosition, (Vector3{-0.15f, 0.1f, 0}));
}

TEST(ArScreen, CardBFoundAfterAHidesAsModelsButAFoundAgainKeepsThem) {
    ArStage s;
    s.Found(s.a);
    s.Lost(s.a);  // parked, visible
    s.Found(s.a);
    EXPECT_TRUE(ArStage::Shown(s.a.models[0]) && ArStage::Shown(s.a.models[1]));
    s.Lost(s.a);
    s.Found(s.b);
    EXPECT_TRUE(ArStage::Hidden(s.a.models[0]) && ArStage::Hidden(s.a.models[1]));
    EXPECT_TRUE(ArStage::Shown(s.b.models[0]) && ArStage::Shown(s.b.models[1]));
    EXPECT_EQ(s.controller->curShowingObj, s.b.group);
}

TEST(ArScreen, DragsTurnEveryModelAboutTheWorldAxesUnlessTheyBeganOnTheUi) {
    ArStage s;
    s.Found(s.a);
    ObjectScript* apple = s.a.models[0];
    ObjectScript* bus = s.b.models[0];  // hidden models turn too
    struct Case {
        float dx, dy;
        Quaternion turn;
    } cases[] = {
        {40, 0, Quaternion::AngleAxis(-10, {0, 1, 0})},
        {0, -40, Quaternion::AngleAxis(10, {1, 0, 0})},  // 40 px up
    };
    for (const Case& c : cases) {
        Quaternion appleBefore = apple->transform().rotation();
        Quaternion busBefore = bus->transform().rotation();
        s.Drag(c.dx, c.dy);
        EXPECT_LT(AngleBetween(apple->transform().rotation(), c.turn * appleBefore), 0.01f);
        EXPECT_LT(AngleBetween(bus->transform().rotation(), c.turn * busBefore), 0.01f);
    }

    Quaternion before = apple->transform().rotation();
    s.Drag(40, 40, /*overUi=*/true);
    EXPECT_EQ(apple->transform().rotation(), before) << "a drag that began on a button";

    // Turned while tracked, the model is back in its saved pose when found again.
    s.Lost(s.a);
    s.Found(s.a);
    EXPECT_LT(AngleBetween(apple->transform().rotation(), Quaternion::Identity()), 0.01f);
    EXPECT_EQ(apple->transform().localScale, Vector3::One());
}

TEST(ArScreen, ATapThatMissesOrHitsAnotherObjectFirstOnlyStopsTrackedModelsAnimations) {
    ArStage s;
    s.Found(s.a);
    s.Lost(s.a);
    s.Tap(s.a.models[0]);  // apple to the centre
    ASSERT_TRUE(ArStage::Playing(s.a.models[0]));
    s.Found(s.b);
    ObjectScript* bus = s.b.models[0];
    bus->GetComponent<ModelAnimation>()->Play();

    // Nothing under the pointer: the parked apple goes on, the tracked bus stops.
    s.TapAt({5, 5});
    EXPECT_TRUE(ArStage::Playing(s.a.models[0]));
    EXPECT_FALSE(ArStage::Playing(bus));
    EXPECT_EQ(s.word(), "");

    // A wall in front of the parked ant: the tap hits the wall first.
    s.Lost(s.b);
    GameObject* ant = s.a.models[1]->gameObject();
    s.a.models[1]->ShowModel();
    ant->transform().SetPosition(PositionOf(s.controller->pointStartTwo));
    auto wall = std::make_unique<GameObject>("Wall");
    wall->transform().localPosition = PositionOf(ant) * 0.5f;
    wall->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.05f};
    s.rt.AddRoot(std::move(wall));
    Vector3 before = PositionOf(ant);
    s.Tap(s.a.models[1]);
    EXPECT_EQ(PositionOf(ant), before);
    EXPECT_EQ(s.word(), "");
    EXPECT_FALSE(ArStage::Playing(s.a.models[1]));
}

TEST(ArScreen, AModelPlacedWhileItsAnimationPlaysRestsWhereItWasPlacedOnceItStops) {
    struct Case {
        const char* placed;
        void (*place)(ArStage&);
        Vector3 (*rest)(const ArStage&);
    } cases[] = {
        {"found again", [](ArStage& s) { s.Found(s.a); },
         [](const ArStage& s) {
             return s.a.group->transform().TransformPoint({-0.15f, 0.1f, 0});
         }},
        {"parked again",
         [](ArStage& s) {
             s.Found(s.a);
             s.Frames(10);
             s.Lost(s.a);
         },
         [](const ArStage& s) { return PositionOf(s.controller->pointStartOne); }},
        {"tapped again", [](ArStage& s) { s.Tap(s.a.models[0]); },
         [](const ArStage& s) { return PositionOf(s.controller->pointDestination); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        ArStage s;
        ObjectScript* apple = s.a.models[0];
        auto* clip = apple->GetComponent<ModelAnimation>();
        clip->keys = {{{}, 0, {}, {}, Vector3::One()},
                      {{}, 1, {0, 0.05f, 0}, {0, 180, 0}, Vector3::One()}};
        s.Found(s.a);
        s.Lost(s.a);
        s.Tap(apple);
        s.Frames(30);  // hopped up and half turned
        c.place(s);
        s.Frames(20);
        ASSERT_TRUE(clip->isPlaying());
        clip->Stop();
        ExpectAt(apple, c.rest(s));
        // Fifty frames of turning leave a little float noise; a stale offset is 90 degrees.
        EXPECT_LT(AngleBetween(apple->transform().rotation(), Quaternion::Identity()), 0.5f);
    }
}

TEST(ArScreen, DeleteBeforeAnyCardOnlyClearsTheWordAndHidesTheButtons) {
    ArStage s;
    s.controller->wordSpelling->text = "left over";
    s.spell->SetActive(true);
    s.del->SetActive(true);
    s.controller->DeleteModel();
    EXPECT_EQ(s.word(), "");
    EXPECT_TRUE(s.buttonsHidden());
    EXPECT_EQ(s.controller->curShowingObj, nullptr);
}

TEST(ArScreen, TheCameraIsInContinuousAutoFocusOnceStartedAndAfterAResume) {
    ArStage s;
    EXPECT_TRUE(s.tracker.started());
    EXPECT_EQ(s.tracker.focusMode(), FocusMode::ContinuousAuto);
    s.rt.SetPaused(true);
    EXPECT_EQ(s.tracker.focusMode(), FocusMode::ContinuousAuto) << "nothing on pause";
    s.rt.SetPaused(false);
    EXPECT_EQ(s.tracker.focusMode(), FocusMode::ContinuousAuto);
    // A device that refuses the mode: the controller does not mind.
    s.device.refused = {FocusMode::ContinuousAuto};
    s.rt.SetPaused(true);
    s.rt.SetPaused(false);
    EXPECT_EQ(s.tracker.focusMode(), FocusMode::Normal);
}

TEST(ArScreen, TheFirstLiveControllerKeepsTheInstance) {
    ArStage s;
    EXPECT_EQ(static_cast<ARSceneController*>(ARSceneController::Instance), s.controller);
    auto second = std::make_unique<GameObject>("Second");
    second->AddComponent<ARSceneController>();
    s.rt.AddRoot(std::move(second));
    s.Frames(1);
    EXPECT_EQ(static_cast<ARSceneController*>(ARSceneController::Instance), s.controller);
}

}  // namespace
}  // namespace pw::test
