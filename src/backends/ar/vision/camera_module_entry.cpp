// The camera module's entry point (camera_module.h): what the program that loads the
// module calls to open a camera.
#include "backends/ar/camera/camera_module.h"
#include "backends/ar/vision/vision_feed.h"

extern "C" __attribute__((visibility("default"))) const pw::CameraModule* PelliwinkCameraModule() {
    static const pw::CameraModule module{
        .abi = pw::CameraModule::ABI,
        .open = &pw::VisionFeed::Open,
        .openFirstWebcam = &pw::VisionFeed::OpenFirstWebcam,
    };
    return &module;
}
