/*
 * Simulates an image-tracking device and checks what reaches the targets, their handlers and the
 * listeners of the tracker. Stage joins a runtime, a simulated camera and a tracker; its cards
 * carry a Recorder that writes found and lost events into one shared journal. A test reports a
 * status for a card by name, runs a frame and compares the journal, so the order of cards and
 * events counts. The tracker tests then cover placing a pose, starting, pausing, focus and the
 * removal of a target.
 */
#include <gtest/gtest.h>

#include "platform/ar/image_target.h"
#include "platform/ar/image_target_tracker.h"
#include "platform/ar/target_event_handler.h"
#include "platform/core/runtime.h"
#include "platform/space/camera.h"

namespace pw {
namespace {

constexpr double DT = 1.0 / 60;

// The journal pointer has to be set before the first event, as the handlers use it without a null
// check.
struct Recorder final : TargetEventHandler {
    static constexpr std::string_view TYPE = "Recorder";
    std::vector<std::string>* journal = nullptr;
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Recorder>(*this); }
    void OnTrackingFound() override { journal->push_back(gameObject()->name() + " found"); }
    void OnTrackingLost() override { journal->push_back(gameObject()->name() + " lost"); }
};

struct Stage {
    Runtime rt;
    SimulatedCamera camera;
    // Declared after rt and camera because it is built from both; members are destroyed in reverse
    // order, so it also goes before them.
    ImageTargetTracker tracker{rt, camera};
    std::vector<std::string> journal;

    ImageTarget* AddCard(std::string name, bool extended = false) {
        auto o = std::make_unique<GameObject>(std::move(name));
        // The card is fully set up before it joins the runtime, so its handler starts with the
        // extended setting and the journal in place.
        auto* target = o->AddComponent<ImageTarget>();
        target->extendedCountsAsShown = extended;
        o->AddComponent<Recorder>()->journal = &journal;
        rt.AddRoot(std::move(o));
        return target;
    }
    void Report(std::string_view card, TrackingStatus status) {
        tracker.Report(card, status);
        rt.Frame(DT);
    }
};

TEST(TargetEventHandler, FoundOnTurningShownLostOnTurningHiddenAndLostAtAFirstHiddenReport) {
    Stage s;
    s.AddCard("Plain");
    s.AddCard("Extended", true);
    s.rt.Frame(DT);
    // No status has been reported yet, but the first frame already tells the handlers that their
    // card is hidden.
    EXPECT_EQ(s.journal, (std::vector<std::string>{"Plain lost", "Extended lost"}));
    struct Step {
        TrackingStatus status;
        std::vector<std::string> heard;  // by Plain, then Extended
    } steps[] = {
        {TrackingStatus::Detected, {"Plain found", "Extended found"}},
        {TrackingStatus::Tracked, {}},
        {TrackingStatus::ExtendedTracked, {"Plain lost"}},
        {TrackingStatus::Limited, {}},
        {TrackingStatus::Tracked, {"Plain found"}},
        {TrackingStatus::NoPose, {"Plain lost", "Extended lost"}},
        {TrackingStatus::NoPose, {}},
    };
    // The steps build on each other, so their order matters: an event comes when a card turns from
    // hidden to shown or back, not with each report. ExtendedTracked and Limited hide Plain but
    // leave Extended shown, which is why the next Tracked is news to Plain alone.
    for (const Step& step : steps) {
        s.journal.clear();
        s.tracker.Report("Plain", step.status);
        s.tracker.Report("Extended", step.status);
        s.rt.Frame(DT);
        EXPECT_EQ(s.journal, step.heard) << StatusName(step.status);
    }
}

TEST(TargetEventHandler, ACardAlreadyShownAtItsFirstReportIsFound) {
    Stage s;
    ImageTarget* card = s.AddCard("Card");
    // Set on the target itself, without the tracker, so that the handler finds the card shown when
    // it starts and skips the first lost event.
    card->SetStatus(TrackingStatus::Tracked);  // before the handler starts
    s.rt.Frame(DT);
    EXPECT_EQ(s.journal, (std::vector<std::string>{"Card found"}));
}

TEST(ImageTargetTracker, APoseIsPlacedInTheMainCamerasViewAndTheCameraStays) {
    Stage s;
    auto cam = std::make_unique<GameObject>("ARCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->mainCamera = true;
    cam->transform().localPosition = {0, 1, 0};
    // A quarter turn about y carries the camera's forward axis from +z to +x.
    cam->transform().localRotation = Quaternion::AngleAxis(90, {0, 1, 0});
    s.rt.AddRoot(std::move(cam));
    ImageTarget* card = s.AddCard("Card");
    s.rt.Frame(DT);
    // The pose is relative to the camera: (0, 0, 2) turns into (2, 0, 0), and the camera's height
    // of 1 makes it (2, 1, 0).
    s.tracker.Report("Card", TrackingStatus::Tracked, TargetPose{{0, 0, 2}, {}});
    s.rt.Frame(DT);
    Vector3 p = card->transform().position();
    EXPECT_NEAR(p.x, 2, 1e-5f);  // 2 ahead of a camera turned to face +x
    EXPECT_NEAR(p.y, 1, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-5f);
    EXPECT_EQ(camera->transform().localPosition, (Vector3{0, 1, 0}));
    EXPECT_TRUE(card->isShown());
    EXPECT_EQ(s.tracker.FindTarget("Card"), card);
    EXPECT_EQ(s.tracker.FindTarget("Nothing"), nullptr);
}

TEST(ImageTargetTracker, StartsWithItsFirstTargetAndTellsLateListenersAtOnce) {
    Stage s;
    int started = 0;
    s.tracker.AddStartedCallback([&] { ++started; });
    s.rt.Frame(DT);
    EXPECT_EQ(started, 0) << "no targets, no AR camera";
    s.AddCard("Card");
    s.rt.Frame(DT);
    // A further frame with the target present must not report the start again.
    s.rt.Frame(DT);
    EXPECT_EQ(started, 1);
    int late = 0;
    // The tracker has started by now, so the callback runs inside this call, without waiting for a
    // frame.
    s.tracker.AddStartedCallback([&] { ++late; });
    EXPECT_EQ(late, 1);
}

TEST(ImageTargetTracker, PauseReachesTheDeviceBeforeTheCallbacksAndFocusCanBeRefused) {
    Stage s;
    std::vector<std::string> heard;
    s.tracker.AddPauseCallback([&](bool paused) {
        // The focus mode is read inside the callback to show the order: on resume it is already
        // back to normal when the listeners hear of it.
        heard.push_back(std::string(paused ? "pause " : "resume ") +
                        std::string(FocusModeName(s.tracker.focusMode())));
    });
    EXPECT_TRUE(s.tracker.SetFocusMode(FocusMode::ContinuousAuto));
    s.rt.SetPaused(true);
    s.rt.SetPaused(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"pause continuousAuto", "resume normal"}));
    s.camera.refused = {FocusMode::Macro};
    // A refused mode returns false and leaves the mode in force as it was.
    EXPECT_FALSE(s.tracker.SetFocusMode(FocusMode::Macro));
    EXPECT_EQ(s.tracker.focusMode(), FocusMode::Normal);
}

TEST(ImageTargetTracker, ATargetThatGoesLeavesNoDanglingHandlerOrEntry) {
    Stage s;
    ImageTarget* card = s.AddCard("Card");
    s.rt.Frame(DT);
    // The object goes during the next frame, and card must not be used after that.
    GameObject::Destroy(card->gameObject());
    s.rt.Frame(DT);
    EXPECT_TRUE(s.tracker.targets().empty());
    // Losing its last target takes the tracker back to the state before its start.
    EXPECT_FALSE(s.tracker.started());
    s.Report("Card", TrackingStatus::Tracked);  // nothing to hear it
}

}  // namespace
}  // namespace pw
