// The camera module: card recognition and camera sources (OpenCV and everything it
// pulls in) built as a shared library of ours that the app loads the first time a
// camera is used, so that a start without one loads none of it.
//
// The module lies beside the program (the build tree) or, installed, in the program's
// own library folder (bin/../lib/pelliwink); it is looked for there and nowhere else,
// never through the loader's search path. It takes the engine's symbols from the
// program that loads it, so only a program that exports them (see the dynamic list in
// the build) can load it. When it cannot be loaded, opening a camera fails with one
// line that says so, as a missing webcam does; the app goes on without one.
#pragma once

#include <memory>
#include <string>

#include "backends/ar/camera/camera_feed.h"
#include "platform/core/result.h"

namespace pw {

// What the module gives the program. Both sides are built from this header: a module of
// another layout says so by its `abi` and is not used.
struct CameraModule {
    static constexpr int ABI = 1;
    int abi = ABI;
    // Opens a device, video or picture file; the failure is one line naming it.
    Result<std::unique_ptr<CameraFeed>> (*open)(const std::string& source, FeedPacing pacing);
    // The first webcam, or null; `note` then says in plain words why there is none.
    std::unique_ptr<CameraFeed> (*openFirstWebcam)(FeedPacing pacing, std::string& note);
};

// The module's one entry point, by this name.
inline constexpr const char* CAMERA_MODULE_ENTRY = "PelliwinkCameraModule";
using CameraModuleEntry = const CameraModule* (*)();

// The module, loaded on the first call and kept for the rest of the run; null, with
// `problem` saying why in one line, when it cannot be loaded.
const CameraModule* LoadCameraModule(std::string& problem);
// The first webcam, or null with `note` saying why there is none; on a machine with no
// video device the module is not loaded at all.
std::unique_ptr<CameraFeed> OpenFirstWebcam(FeedPacing pacing, std::string& note);

}  // namespace pw
