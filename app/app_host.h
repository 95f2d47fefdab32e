// The app host: one runtime with every service the screens use, the same whatever the
// backend. A backend supplies only its devices (files, data folder, links, and on the
// desktop the window, the sound device and the camera); the host owns the runtime,
// installs each service in its slot with `Provide`, opens the content pack, registers the
// scenes and runs a script.
//
//   HeadlessBackend backend({contentDir, dataDir});      // the devices
//   AppHost host(backend, {.runtime = AppRuntimeConfig(seed), .prefsFile = file});
//   StartApp(host, PrepareContentPack(backend, "1_Loading"));   // app_types.h
//   while (!host.runtime().quitRequested()) host.RunFrame();     // or:
//   return RunScript(host, "1_Loading", scriptText, setUp);
//
// A new host (a test stage, a fuzzer, a benchmark, another backend) builds one of these
// and adds nothing by hand; a new service gets its slot in `Services` and one member
// here. It includes no backend: it drives any through the contract in platform/backend.h
// (Attach when made, the frame loop in RunFrame, Detach when it goes). What is a
// backend's own (a camera feed's thread, a screenshot command) stays in its app file.
//
// Order: the backend outlives the host; the host lets the backend go, then clears the
// runtime before its services go, so that behaviours are destroyed while what they use
// is still there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/tween_system.h"
#include "platform/ar/image_target_tracker.h"
#include "platform/audio/audio_system.h"
#include "platform/core/result.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/res/resources.h"
#include "platform/ui/ui_system.h"
#include "runner/script_runner.h"

namespace pw {

class Backend;
class ContentPack;

// Whether the host runs the card tracker: the app always does; a test that brings a
// tracker of its own does not.
enum class CardTracking { On, Off };

class AppHost final : public ScriptHost {
  public:
    struct Config {
        Runtime::Config runtime = {};
        std::filesystem::path prefsFile = {};  // empty: preferences in memory only
        CameraDevice* camera = nullptr;        // the tracker's camera; null: a simulated one
        CardTracking tracking = CardTracking::On;
    };

    AppHost(Backend& backend, Config config);
    ~AppHost() override;
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // The app's scenes: the pack's (when there is one), and an empty first scene
    // ("1_Loading") until a pack provides it.
    void RegisterScenes(const std::shared_ptr<ContentPack>& pack);

    // One frame as the backend paces it (platform/backend.h).
    void RunFrame() override;

    Runtime& runtime() override { return _runtime; }
    Backend& backend() { return _backend; }
    PrefsStore& prefs() override { return _prefs; }
    Resources& resources() { return _resources; }
    Input& input() override { return _input; }
    UiSystem& ui() { return _ui; }
    TweenSystem& tweens() { return _tweens; }
    AudioSystem& audio() { return _audio; }
    // Null with CardTracking::Off.
    ImageTargetTracker* tracker() { return _tracker.get(); }

  private:
    Backend& _backend;
    Runtime _runtime;
    PrefsStore _prefs;
    Resources _resources;
    Subscription _backendSlot, _prefsSlot, _resourcesSlot;
    Input _input;
    UiSystem _ui;
    TweenSystem _tweens;
    AudioSystem _audio;
    SimulatedCamera _simulated;  // what scripts' `ar found` and the virtual desk report to
    std::unique_ptr<ImageTargetTracker> _tracker;
};

// The runtime's settings for the app: its version, and the seed (a random one without).
Runtime::Config AppRuntimeConfig(std::optional<uint32_t> seed);

// `mic FILE|none|refuse`: what the microphone hears from now on (FileMicrophone::Named).
void RegisterMicCommand(ScriptRunner& runner, AppHost& host);
// --microphone's choice fed to the host's backend (nothing without one), or why it cannot.
Result<> FeedMicrophoneOption(AppHost& host, const std::optional<std::string>& what);

// Runs `script` on `host` from the scene `firstScene` on; returns the exit status (2 when
// there is no such scene, 1 when the script fails). Links are printed as `url` lines.
// `setUp` adds the backend's own commands to the runner.
int RunScript(AppHost& host, std::string_view firstScene, const std::string& script,
              const std::function<void(ScriptRunner&)>& setUp = {});

}  // namespace pw
