// The AR camera that --camera names, opened through the camera module.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/ar/camera/camera_feed.h"
#include "platform/core/result.h"

namespace pw {

// None without a source; a device that is missing or busy, or a program installed
// without its camera module, is said on stderr ending with `insteadNote` and the app goes
// on without it; a file that cannot be used fails.
Result<std::unique_ptr<CameraFeed>> OpenCameraOption(const std::optional<std::string>& source,
                                                     FeedPacing pacing,
                                                     std::string_view insteadNote);

}  // namespace pw
