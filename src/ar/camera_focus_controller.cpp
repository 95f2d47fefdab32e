/*
 * Registers two callbacks with the current tracker in Start and takes them back in OnDestroy; both
 * ask for the same focus mode. The handles kept between the two calls are the only state.
 */
#include "ar/camera_focus_controller.h"

#include "platform/ar/image_target_tracker.h"

namespace pw {

void CameraFocusController::Start() {
    ImageTargetTracker* tracker = ImageTargetTracker::Current();
    if (!tracker) return;
    // The tracker calls these itself, so it is there while they run.
    _startedCallback = tracker->AddStartedCallback([this, tracker] { OnCameraStarted(*tracker); });
    _pauseCallback =
        tracker->AddPauseCallback([this, tracker](bool paused) { OnPaused(*tracker, paused); });
}

// The callbacks capture `this`, so they must be gone from the tracker before the component is.
void CameraFocusController::OnDestroy() {
    ImageTargetTracker* tracker = ImageTargetTracker::Current();
    if (!tracker) return;
    // A handle is still 0 if Start never ran or found no tracker.
    if (_startedCallback) tracker->RemoveStartedCallback(_startedCallback);
    if (_pauseCallback) tracker->RemovePauseCallback(_pauseCallback);
}

void CameraFocusController::OnCameraStarted(ImageTargetTracker& tracker) {
    (void)tracker.SetFocusMode(FocusMode::ContinuousAuto);
}

void CameraFocusController::OnPaused(ImageTargetTracker& tracker, bool paused) {
    if (!paused) (void)tracker.SetFocusMode(FocusMode::ContinuousAuto);
}

}  // namespace pw
