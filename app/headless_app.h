// The app on the headless backend: the runtime, its services and the scenes, stepped
// with a fixed frame time. The headless runner and the tests drive it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backends/camera/camera_feed.h"
#include "backends/headless/headless_backend.h"
#include "options.h"
#include "platform/anim/tween_system.h"
#include "platform/ar/image_target_tracker.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/res/resources.h"
#include "platform/ui/ui_system.h"
#include "runner/script_runner.h"

namespace pw {

class ContentPack;

class HeadlessApp final : public ScriptHost {
  public:
    // Sets up everything but loads no scene yet; with a camera feed (--camera), the
    // tracker hears what it sees instead of the scripts' `ar found` and `ar lost`.
    explicit HeadlessApp(const AppOptions& options, std::unique_ptr<CameraFeed> feed = {});
    ~HeadlessApp() override { _runtime.Clear(); }  // before the services go

    Runtime& runtime() override { return _runtime; }
    Input& input() override { return _input; }
    PrefsStore& prefs() override { return _prefs; }
    HeadlessBackend& backend() { return _backend; }
    void RunFrame() override { _runtime.Frame(_dt); }

  private:
    double _dt;
    Runtime _runtime;
    HeadlessBackend _backend;
    PrefsStore _prefs;
    Input _input;
    UiSystem _ui;
    Resources _resources;
    AudioSystem _audio;  // sources advance by frame time
    TweenSystem _tweens;
    // The AR camera: the feed of --camera, else a simulated one that scripts drive.
    std::unique_ptr<CameraFeed> _feed;
    SimulatedCamera _simulated;
    ImageTargetTracker _tracker{_runtime, _feed ? static_cast<CameraDevice&>(*_feed) : _simulated};
};

// The backend's content pack with every type registered, listed, and `firstScene` parsed
// ahead; null when the backend holds no pack. It writes no log line.
std::shared_ptr<ContentPack> PrepareContentPack(Backend& backend, std::string_view firstScene);

// Registers the app's scenes with the runtime: the pack's (when there is one).
void RegisterAppScenes(Runtime& runtime, const std::shared_ptr<ContentPack>& pack);

// Runs the app as the command line asks; returns the process's exit status.
int RunApp(const AppOptions& options);

// What both backends share: the content pack the options name, the runtime's settings,
// and running a script from the first scene on (exit status 2 when there is no such
// scene). `setUp` adds the host's own commands and listeners to the runner.
std::filesystem::path ContentDir(const AppOptions& options);
Runtime::Config RuntimeConfig(const AppOptions& options);
// The camera feed --camera asks for: none without it; a device that is missing or busy
// is said on stderr and the app goes on without it; a file that cannot be used fails.
Result<std::unique_ptr<CameraFeed>> OpenCameraOption(const AppOptions& options, FeedPacing pacing);
int RunScript(ScriptHost& host, const AppOptions& options, const std::string& script,
              const std::function<void(ScriptRunner&)>& setUp);

}  // namespace pw
