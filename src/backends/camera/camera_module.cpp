/*
 * Finds the camera module on disk, loads it at the first request and opens webcam feeds through
 * the table of functions it returns. A failure comes back as a null result with a text saying why,
 * so the caller can carry on without a camera.
 */
#include "backends/camera/camera_module.h"

#include <dlfcn.h>

#include <filesystem>

namespace pw {

namespace fs = std::filesystem;

namespace {

constexpr const char* MODULE_FILE = "pelliwink-camera.so";
constexpr const char* NO_DESK = "; the virtual desk is shown instead";

struct Loaded {
    const CameraModule* module = nullptr;
    std::string problem;
};

Loaded Load() {
    std::error_code ec;
    // The link names the running program itself, so the search does not depend on the working
    // directory.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {nullptr, "no camera module: the program's own folder is not known"};
    const fs::path here = program.parent_path();
    const fs::path installed = here / PELLIWINK_MODULE_DIR_FROM_BIN;
    for (const fs::path& folder : {here, installed}) {
        const fs::path file = folder / MODULE_FILE;
        // A missing or unreadable file just moves the search to the next folder. Once a file is
        // found the search ends with it, even if it fails to load.
        if (!fs::is_regular_file(file, ec)) continue;
        // Never closed: the feeds it makes run its code until the program ends.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        // RTLD_NOW resolves the module's functions at load time, so a missing one shows up here
        // and not in the middle of a run.
        if (!handle)
            return {nullptr, "the camera module cannot be loaded (" + std::string(dlerror()) + ")"};
        auto entry = reinterpret_cast<CameraModuleEntry>(dlsym(handle, CAMERA_MODULE_ENTRY));
        const CameraModule* module = entry ? entry() : nullptr;
        // The ABI number is compared before the function pointers are read, as another build may
        // lay the table out differently.
        if (!module || module->abi != CameraModule::ABI || !module->open ||
            !module->openFirstWebcam)
            return {nullptr, "the camera module " + file.string() +
                                 " belongs to another build of the program"};
        return {module, ""};
    }
    return {nullptr, "no camera module (" + std::string(MODULE_FILE) +
                         " beside the program or in " +
                         fs::weakly_canonical(installed, ec).string() + ")"};
}

// Whether the machine has a video device at all, as the module would look for one.
bool AnyVideoDevice() {
    std::error_code ec;
    // Looks at /dev/video0 to /dev/video9.
    for (int i = 0; i < 10; ++i)
        if (fs::exists("/dev/video" + std::to_string(i), ec)) return true;
    return false;
}

}  // namespace

const CameraModule* LoadCameraModule(std::string& problem) {
    // Load runs once, at the first call. Its outcome is kept, so after a failure later calls get
    // the same problem text without another try.
    static const Loaded loaded = Load();
    problem = loaded.problem;
    return loaded.module;
}

std::unique_ptr<CameraFeed> OpenFirstWebcam(FeedPacing pacing, std::string& note) {
    // Checked first so that a machine without a webcam does not load the module at all.
    if (!AnyVideoDevice()) {
        note = std::string("no webcam found") + NO_DESK;
        return nullptr;
    }
    std::string problem;
    const CameraModule* module = LoadCameraModule(problem);
    if (!module) {
        note = problem + NO_DESK;
        return nullptr;
    }
    // Past this point the module itself gets `note` to fill in.
    return module->openFirstWebcam(pacing, note);
}

}  // namespace pw
