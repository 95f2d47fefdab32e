// The image-target tracker: the engine's side of whatever sees the cards (the scripted
// feed of headless runs, the desktop's virtual desk, a camera with recognition).
//
//   - Targets are the live ImageTarget behaviours, by the name of their scene object.
//   - Report(name, status, pose) comes from the camera side; reports are applied in
//     order in the input phase of the next frame: the target's status changes (its
//     handlers hear it) and, with a pose, its object is placed in the main camera's view
//     (the camera stays where it is, at the origin in the AR scene).
//   - The AR camera starts in the first frame that has targets, and stops when the last
//     one goes. A started callback registered while the camera runs is called at once,
//     so a behaviour that registers in Start still hears it.
//   - Pause callbacks hear the app's pause (true) and resume (false), after the camera
//     device has: a device reopened after a pause may be back in its default focus.
//   - SetFocusMode asks the device and says whether it took the mode.
// Everything happens on the main thread; a camera thread hands its findings to Report
// between frames.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ar/tracking.h"
#include "platform/core/subscription.h"

namespace pw {

class ImageTarget;
class Runtime;

// The camera device behind the tracker.
class CameraDevice {
  public:
    virtual ~CameraDevice() = default;
    // Asks for a focus mode; false when the device cannot take it (its mode stays).
    virtual bool SetFocusMode(FocusMode mode) = 0;
    virtual FocusMode focusMode() const = 0;
    // The app went to the background (true) or came back (false).
    virtual void OnPause(bool paused) { (void)paused; }
};

// The camera of headless runs and of the virtual desk: it takes every focus mode but
// those it is told to refuse, and, like a device camera reopened after a pause, comes
// back from one in normal focus.
class SimulatedCamera final : public CameraDevice {
  public:
    std::vector<FocusMode> refused;

    bool SetFocusMode(FocusMode mode) override;
    FocusMode focusMode() const override { return _mode; }
    void OnPause(bool paused) override;

  private:
    FocusMode _mode = FocusMode::Normal;
};

class ImageTargetTracker {
  public:
    // Hooks into the runtime's input phase and pause listeners, and becomes the
    // runtime's tracker (Current()); both outlive the tracker's use of them.
    ImageTargetTracker(Runtime& runtime, CameraDevice& camera);
    ~ImageTargetTracker();
    ImageTargetTracker(const ImageTargetTracker&) = delete;
    ImageTargetTracker& operator=(const ImageTargetTracker&) = delete;

    // The current runtime's tracker, or null.
    static ImageTargetTracker* Current();

    void Report(std::string_view target, TrackingStatus status,
                std::optional<TargetPose> pose = std::nullopt);

    // Live targets in the order they came; the one whose object has `name`, or null.
    const std::vector<ImageTarget*>& targets() const { return _targets; }
    ImageTarget* FindTarget(std::string_view name) const;

    bool started() const { return _started; }
    int AddStartedCallback(std::function<void()> callback);
    void RemoveStartedCallback(int id);
    int AddPauseCallback(std::function<void(bool paused)> callback);
    void RemovePauseCallback(int id);

    bool SetFocusMode(FocusMode mode) { return _camera.SetFocusMode(mode); }
    FocusMode focusMode() const { return _camera.focusMode(); }
    CameraDevice& camera() { return _camera; }

    // For ImageTarget.
    void Register(ImageTarget& target);
    void Unregister(ImageTarget& target);

  private:
    struct PendingReport {
        std::string target;
        TrackingStatus status;
        std::optional<TargetPose> pose;
    };
    void BeginFrame();
    void Apply(const PendingReport& report);

    Runtime& _runtime;
    CameraDevice& _camera;
    std::vector<ImageTarget*> _targets;
    std::vector<PendingReport> _pending;
    bool _started = false;
    int _nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> _startedCallbacks;
    std::vector<std::pair<int, std::function<void(bool)>>> _pauseCallbacks;
    Subscription _slot, _frameHook, _pauseListener;
};

}  // namespace pw
