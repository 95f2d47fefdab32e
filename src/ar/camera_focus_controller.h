// Keeps the AR camera in continuous auto-focus: set when the AR camera has started and
// again on every resume of the app (a device camera reopened after a pause may come
// back in its default mode). Whether the device took the mode is not looked at.
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"

namespace pw {

class ImageTargetTracker;

class CameraFocusController final : public Typed<CameraFocusController, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "CameraFocusController";

    CameraFocusController() = default;
    CameraFocusController(const CameraFocusController& other) : Typed(other) {}

    void Start() override;
    void OnDestroy() override;

  private:
    void OnCameraStarted(ImageTargetTracker& tracker);
    void OnPaused(ImageTargetTracker& tracker, bool paused);

    int _startedCallback = 0;
    int _pauseCallback = 0;
};

}  // namespace pw
