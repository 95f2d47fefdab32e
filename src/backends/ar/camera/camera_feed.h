// The AR camera with a real picture, as the app holds it: a camera device for the
// tracker that also hands the window the newest picture. What sees the cards in the
// picture lives in the camera module (camera_module.h), which the app loads only when a
// camera is really used.
//
//   - Attach starts feeding the tracker: what was seen is reported on the main thread,
//     in the input phase of each frame.
//   - Frames are read only while the scene has cards and the app is not paused: the
//     camera is idle elsewhere.
//   - Pacing: Live (the window) takes whatever result is newest, and a video plays at its
//     own rate by the clock; Stepped (headless) advances a video by frame time and waits
//     for each frame's result, so a scripted run sees the same every time.
//   - The picture is kept in memory only, for the window to show behind the models; it
//     never leaves the device and is never written anywhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ar/image_target_tracker.h"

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

// Whether a camera source names a device: the path as it resolves (`/dev/../tmp/x.png`
// is a picture, a link to /dev/video0 a device), not as it is spelt.
inline bool IsCameraDevicePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    if (ec) resolved = std::filesystem::path(path).lexically_normal();
    return resolved.string().starts_with("/dev/");
}

class CameraFeed : public CameraDevice {
  public:
    // Starts feeding `tracker` (made with this camera) on `runtime`; the pack's pictures
    // come through `backend`. All three outlive the feed's use of them.
    virtual void Attach(Runtime& runtime, ImageTargetTracker& tracker, Backend& backend) = 0;
    // The newest frame while the scene has cards, else none.
    virtual std::optional<CameraPicture> picture() const = 0;
    // What the source is, for log lines: "camera /dev/video0", "video clip.avi".
    virtual std::string description() const = 0;
};

}  // namespace pw
