#include "camera_option.h"

#include <iostream>

#include "backends/ar/camera/camera_module.h"

namespace pw {

Result<std::unique_ptr<CameraFeed>> OpenCameraOption(const std::optional<std::string>& source,
                                                     FeedPacing pacing,
                                                     std::string_view insteadNote) {
    if (!source) return std::unique_ptr<CameraFeed>();
    // A program installed without its camera module runs as on a machine with no
    // camera: the source itself is not at fault.
    std::string problem;
    const CameraModule* module = LoadCameraModule(problem);
    if (!module) {
        std::cerr << "pelliwink: --camera " << *source << ": " << problem << "; " << insteadNote
                  << "\n";
        return std::unique_ptr<CameraFeed>();
    }
    auto feed = module->open(*source, pacing);
    if (feed) return std::move(feed.Value());
    // A webcam that is not there or is busy is an everyday case, not a bad argument.
    if (IsCameraDevicePath(*source)) {
        std::cerr << "pelliwink: " << feed.Error().Line() << "; " << insteadNote << "\n";
        return std::unique_ptr<CameraFeed>();
    }
    return feed.Error();
}

}  // namespace pw
