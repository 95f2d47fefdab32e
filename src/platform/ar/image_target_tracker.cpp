/*
 * Collects tracking reports and applies them to the registered targets at the start of the frame.
 * Report only queues; BeginFrame, hooked to the input phase, first runs the started callbacks when
 * targets have appeared, then hands each queued report to Apply, which places the object and sets
 * its status.
 */
#include "platform/ar/image_target_tracker.h"

#include <algorithm>

#include "platform/ar/image_target.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/space/camera.h"

namespace pw {

bool SimulatedCamera::SetFocusMode(FocusMode mode) {
    if (std::find(refused.begin(), refused.end(), mode) != refused.end()) return false;
    _mode = mode;
    return true;
}

void SimulatedCamera::OnPause(bool paused) {
    // Resuming puts the focus mode back to Normal, so a mode set earlier has to be set again.
    if (!paused) _mode = FocusMode::Normal;
}

ImageTargetTracker::ImageTargetTracker(Runtime& runtime, CameraDevice& camera)
    : _runtime(runtime),
      _camera(camera),
      _slot(runtime.Provide(&Services::tracker, this)),
      _frameHook(runtime.AddFrameHook(FramePhase::Input, [this](double) { BeginFrame(); })) {
    _pauseListener = _runtime.AddPauseListener([this](bool paused) {
        // The camera goes first, so a callback that sets the focus mode on resume is not
        // overwritten by the reset.
        _camera.OnPause(paused);
        auto callbacks = _pauseCallbacks;
        for (auto& [id, callback] : callbacks)
            callback(paused);
    });
}

ImageTargetTracker::~ImageTargetTracker() = default;

ImageTargetTracker* ImageTargetTracker::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->services().tracker : nullptr;
}

void ImageTargetTracker::Report(std::string_view target, TrackingStatus status,
                                std::optional<TargetPose> pose) {
    // The name is copied because the caller's view need not last until the next input phase.
    _pending.push_back({std::string(target), status, pose});
}

// Matches the scene object's name, not imageName; of two objects with the same name, the one
// registered first is found.
ImageTarget* ImageTargetTracker::FindTarget(std::string_view name) const {
    for (ImageTarget* t : _targets)
        if (t->gameObject()->name() == name) return t;
    return nullptr;
}

int ImageTargetTracker::AddStartedCallback(std::function<void()> callback) {
    int id = _nextId++;
    _startedCallbacks.emplace_back(id, callback);
    // A late caller is not left waiting: when tracking has already started, the callback runs
    // before this returns.
    if (_started) callback();
    return id;
}

void ImageTargetTracker::RemoveStartedCallback(int id) {
    std::erase_if(_startedCallbacks, [id](const auto& c) { return c.first == id; });
}

int ImageTargetTracker::AddPauseCallback(std::function<void(bool)> callback) {
    int id = _nextId++;
    _pauseCallbacks.emplace_back(id, std::move(callback));
    return id;
}

void ImageTargetTracker::RemovePauseCallback(int id) {
    std::erase_if(_pauseCallbacks, [id](const auto& c) { return c.first == id; });
}

void ImageTargetTracker::Register(ImageTarget& target) {
    if (std::find(_targets.begin(), _targets.end(), &target) == _targets.end())
        _targets.push_back(&target);
}

void ImageTargetTracker::Unregister(ImageTarget& target) {
    std::erase(_targets, &target);
    // With the last target gone, the next one to register starts tracking anew, and the started
    // callbacks run again.
    if (_targets.empty()) _started = false;
}

void ImageTargetTracker::BeginFrame() {
    if (!_started && !_targets.empty()) {
        _started = true;
        auto callbacks = _startedCallbacks;
        for (auto& [id, callback] : callbacks)
            callback();
    }
    // Taking the queue out first means a report made while these are applied waits for the next
    // frame.
    auto pending = std::move(_pending);
    _pending.clear();
    for (const PendingReport& r : pending)
        Apply(r);
}

void ImageTargetTracker::Apply(const PendingReport& report) {
    ImageTarget* target = FindTarget(report.target);
    if (!target) return;  // the card's scene went meanwhile
    // Extended tracking moves the object even when the target itself does not count it as shown.
    if (report.pose && CountsAsShown(report.status, true)) {
        // The pose is in the camera's view; the camera itself is not moved.
        Transform& t = target->gameObject()->transform();
        const Camera* camera = Camera::Main();
        Vector3 p = report.pose->position;
        Quaternion q = report.pose->rotation;
        if (camera) {
            const Transform& c = camera->transform();
            // From camera space to world space: with an unrotated camera at (0, 0, -10), a card at
            // (0, 0, 5) lands at (0, 0, -5). Without a main camera the pose is used as a world
            // pose.
            p = c.rotation().Rotate(p) + c.position();
            q = c.rotation() * q;
        }
        t.SetPosition(p);
        t.SetRotation(q);
    }
    // Comes after the move, so handlers find the object already in its new place.
    target->SetStatus(report.status);
}

}  // namespace pw
