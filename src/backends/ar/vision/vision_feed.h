// The camera feed of the camera module: frames from a camera source (camera_source.h),
// the cards recognised in them, and what was seen handed to the engine's tracker.
//
//   - Recognition runs on the feed's own thread. The main thread, in the input phase of
//     each frame, takes the latest result: each card's status when it changed, and its
//     pose (from its steadied corners and the main camera's angle of view) while shown.
//   - The cards are the tracker's targets: each learnt from the face its name and its
//     `imageName` picture give (card_face.h), the picture read from the content pack
//     through the backend. A change of scene relearns them on the feed's thread.
//   - Pacing and what is kept of the picture: camera_feed.h.
//
// This header includes nothing of OpenCV.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backends/ar/camera/camera_feed.h"
#include "platform/core/result.h"
#include "platform/core/subscription.h"

namespace pw {

class VisionFeed final : public CameraFeed {
  public:
    // Opens SOURCE (a device, video or picture file); the failure is one line naming it.
    static Result<std::unique_ptr<CameraFeed>> Open(const std::string& source, FeedPacing pacing);
    // The first webcam, or null; `note` then says in plain words why there is none.
    static std::unique_ptr<CameraFeed> OpenFirstWebcam(FeedPacing pacing, std::string& note);
    ~VisionFeed() override;
    VisionFeed(const VisionFeed&) = delete;
    VisionFeed& operator=(const VisionFeed&) = delete;

    void Attach(Runtime& runtime, ImageTargetTracker& tracker, Backend& backend) override;
    std::optional<CameraPicture> picture() const override;
    std::string description() const override;

    bool SetFocusMode(FocusMode mode) override;
    FocusMode focusMode() const override;
    void OnPause(bool paused) override;

  private:
    struct Worker;
    explicit VisionFeed(std::unique_ptr<Worker> worker);
    void BeginFrame(double dt);

    std::unique_ptr<Worker> _w;
    Subscription _frameHook;
};

}  // namespace pw
