// The app on the desktop backend: the same runtime and services as the headless app,
// in a window, with frames that follow the clock.
//
// Without a script it runs until the app quits or the window is closed. With
// `--script FILE` the runner drives the window with the headless language, plus
// `screenshot FILE`; links are then reported as `url` lines and not opened, so that a
// scripted run never starts a browser.
#pragma once

#include <memory>
#include <string>

#include "backends/camera/camera_feed.h"
#include "backends/sdl/sdl_backend.h"
#include "options.h"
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

class ContentPack;

class DesktopApp final : public ScriptHost {
  public:
    // Opens the window and sets everything up but loads no scene yet, or says why no
    // window can be shown.
    // The camera is --camera's source, else the first webcam; without one the AR screen
    // shows the virtual desk (and the log says why).
    static Result<std::unique_ptr<DesktopApp>> Open(const AppOptions& options, LinkHandling links);

    Runtime& runtime() override { return _runtime; }
    Input& input() override { return _input; }
    PrefsStore& prefs() override { return _prefs; }
    SdlBackend& backend() { return *_backend; }
    AudioSystem& audio() { return _audio; }

    // Waits for the frame's turn, reads the window's events, runs the frame, shows it.
    void RunFrame() override;
    // Runs frames until the app quits or the window is closed.
    void RunUntilQuit();

  private:
    DesktopApp(const AppOptions& options, std::unique_ptr<SdlBackend> backend,
               std::shared_ptr<ContentPack> pack, std::unique_ptr<CameraFeed> feed);

    std::unique_ptr<SdlBackend> _backend;
    Runtime _runtime;
    PrefsStore _prefs;
    Input _input;
    UiSystem _ui;
    TweenSystem _tweens;
    Resources _resources;
    AudioSystem _audio;
    // The AR camera: a webcam or --camera's source; without one, scripts and the
    // virtual desk report the cards to a simulated camera.
    std::unique_ptr<CameraFeed> _feed;
    SimulatedCamera _simulated;
    ImageTargetTracker _tracker{_runtime, _feed ? static_cast<CameraDevice&>(*_feed) : _simulated};
};

// Adds `screenshot FILE` to a runner driving `app`.
void RegisterScreenshotCommand(ScriptRunner& runner, DesktopApp& app);

// RunApp's desktop half: the window, with `script` when the options name one.
int RunDesktopApp(const AppOptions& options, const std::string& script);

}  // namespace pw
