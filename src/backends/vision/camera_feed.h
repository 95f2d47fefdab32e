// The AR camera with a real picture: frames from a camera source (camera_source.h),
// the cards recognised in them, and what was seen handed to the engine's tracker.
//
//   - Recognition runs on the feed's own thread. The main thread, in the input phase of
//     each frame, takes the latest result: each card's status when it changed, and its
//     pose (from its steadied corners and the main camera's angle of view) while shown.
//   - The cards are the tracker's targets: each learnt from the face its name and its
//     `imageName` picture give (card_face.h), the picture read from the content pack
//     through the backend. A change of scene relearns them on the feed's thread.
//   - Frames are read only while the scene has cards and the app is not paused: the
//     camera is idle elsewhere.
//   - Pacing: Live (the window) takes whatever result is newest, and a video plays at its
//     own rate by the clock; Stepped (headless) advances a video by frame time and waits
//     for each frame's result, so a scripted run sees the same every time.
//   - The picture is kept in memory only, for the window to show behind the models; it
//     never leaves the device and is never written anywhere.
//
// This header includes nothing of OpenCV.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ar/image_target_tracker.h"
#include "platform/core/result.h"
#include "platform/core/subscription.h"

namespace pw {

class Backend;
class Runtime;

// A camera frame as the window shows it: RGB, rows packed. `serial` changes with every
// new frame.
struct CameraPicture {
    int width = 0, height = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> rgb;
    long long serial = 0;
    bool live = false;  // from a camera device, not a file
};

enum class FeedPacing { Live, Stepped };

class CameraFeed final : public CameraDevice {
  public:
    // Opens SOURCE (a device, video or picture file); the failure is one line naming it.
    static Result<std::unique_ptr<CameraFeed>> Open(const std::string& source, FeedPacing pacing);
    // The first webcam, or null; `note` then says in plain words why there is none.
    static std::unique_ptr<CameraFeed> OpenFirstWebcam(FeedPacing pacing, std::string& note);
    ~CameraFeed() override;
    CameraFeed(const CameraFeed&) = delete;
    CameraFeed& operator=(const CameraFeed&) = delete;

    // Starts feeding `tracker` (made with this camera) on `runtime`; the pack's pictures
    // come through `backend`. All three outlive the feed's use of them.
    void Attach(Runtime& runtime, ImageTargetTracker& tracker, Backend& backend);

    // The newest frame while the scene has cards, else none.
    std::optional<CameraPicture> picture() const;
    // What the source is, for log lines: "camera /dev/video0", "video clip.avi".
    std::string description() const;

    bool SetFocusMode(FocusMode mode) override;
    FocusMode focusMode() const override;
    void OnPause(bool paused) override;

  private:
    struct Worker;
    explicit CameraFeed(std::unique_ptr<Worker> worker);
    void BeginFrame(double dt);

    std::unique_ptr<Worker> _w;
    Subscription _frameHook;
};

}  // namespace pw
