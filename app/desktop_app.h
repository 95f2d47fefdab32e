// The app on the desktop backend: the same runtime and services as the headless app,
// in a window, with frames that follow the clock.
//
// Without a script it runs until the app quits or the window is closed. With
// `--script FILE` the runner drives the window with the headless language, plus
// `screenshot FILE`; links are then reported as `url` lines and not opened, so that a
// scripted run never starts a browser.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app_host.h"
#include "backends/ar/camera/camera_feed.h"
#include "backends/sdl/sdl_backend.h"
#include "options.h"
#include "platform/core/result.h"
#include "platform/core/subscription.h"
#include "runner/script_runner.h"

namespace pw {

class ContentPack;

// How the window's frames are timed: by the clock, with sound (a person using it); or
// each frame the options' frame time (--dt) at once, with no sound device, so that a
// script prints what the headless runner prints (the web page's scripted runs).
enum class FrameTiming { Clock, Fixed };

class DesktopApp final : public ScriptHost {
  public:
    // Opens the window and sets everything up but loads no scene yet, or says why no
    // window can be shown.
    // The camera is --camera's source, else the first webcam; without one the AR screen
    // shows the virtual desk (and the log says why).
    static Result<std::unique_ptr<DesktopApp>> Open(const AppOptions& options, LinkHandling links,
                                                    FrameTiming timing = FrameTiming::Clock);

    Runtime& runtime() override { return _host.runtime(); }
    Input& input() override { return _host.input(); }
    PrefsStore& prefs() override { return _host.prefs(); }
    SdlBackend& backend() { return *_backend; }
    AudioSystem& audio() { return _host.audio(); }
    AppHost& host() { return _host; }

    // Waits for the frame's turn, reads the window's events, runs the frame, shows it.
    void RunFrame() override { _host.RunFrame(); }
    // Runs frames until the app quits or the window is closed.
    void RunUntilQuit();
    // Why --camera's source cannot be used, once that is known; the app then quits.
    const std::optional<std::string>& cameraFailure() const { return _cameraFailure; }
    // Waits for the camera if it is still being opened (a run that ends before it is).
    void SettleCamera();

    // What opening the camera gave: a feed or none, a failure of --camera's source, a
    // note for the log.
    struct CameraOpened {
        std::unique_ptr<CameraFeed> feed;
        std::optional<std::string> failure;
        std::string note;
    };

  private:
    // The tracker's camera while the camera module loads: it keeps what it is asked
    // (focus, pause) and hands it on to the feed when that comes.
    class LateCamera final : public CameraDevice {
      public:
        bool SetFocusMode(FocusMode mode) override;
        FocusMode focusMode() const override;
        void OnPause(bool paused) override;
        void Arrived(CameraFeed& feed);

      private:
        CameraFeed* _feed = nullptr;
        FocusMode _mode = FocusMode::Normal;
        bool _paused = false;
    };

    DesktopApp(const AppOptions& options, std::unique_ptr<SdlBackend> backend,
               std::shared_ptr<ContentPack> pack, std::function<CameraOpened()> open);
    void StartOpening();
    void TakeCamera();
    void ShowCamera();

    std::unique_ptr<SdlBackend> _backend;
    // The AR camera: a webcam or --camera's source, opened on a thread of its own once
    // the first frame is drawn (the module and its libraries take longer to load than
    // that frame); without one, scripts and the virtual desk report the cards to the
    // tracker's camera.
    std::function<CameraOpened()> _open;
    std::future<CameraOpened> _opening;
    int _framesBeforeCamera = 0;
    bool _cameraTaken = false;
    std::unique_ptr<CameraFeed> _feed;
    LateCamera _camera;
    std::optional<std::string> _cameraFailure;
    AppHost _host;
    Subscription _cameraHook;
    std::jthread _opener;  // last: it goes first, waiting for an opening under way
};

// Adds `screenshot FILE` to a runner driving `app`.
void RegisterScreenshotCommand(ScriptRunner& runner, DesktopApp& app);

// The window half of the command line, with `script` when the options name one. The
// options have their content folder filled in; without --prefs the preferences live in
// the backend's data folder.
int RunDesktopApp(const AppOptions& options, const std::string& script);

}  // namespace pw
