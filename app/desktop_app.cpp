#include "desktop_app.h"

#include <chrono>
#include <iostream>

#include "app_types.h"
#include "backends/ar/camera/camera_module.h"
#include "camera_option.h"

namespace pw {

namespace {

SdlBackend::Config BackendConfig(const AppOptions& options, LinkHandling links) {
    SdlBackend::Config c;
    c.contentDir = options.content.empty() ? DefaultContentDir() : options.content;
    c.dataDir = options.prefs.parent_path();
    c.links = links;
    c.width = options.windowWidth;
    c.height = options.windowHeight;
    return c;
}

}  // namespace

Result<std::unique_ptr<DesktopApp>> DesktopApp::Open(const AppOptions& given, LinkHandling links,
                                                     FrameTiming timing) {
    // The same default file as the runner's, never the working folder: without a home
    // the window does not open.
    AppOptions options = given;
    if (options.prefs.empty()) {
        options.prefs = DefaultPrefsFile();
        if (options.prefs.empty()) return Fail(NO_HOME);
        if (auto file = PrefsStore::CheckFile(options.prefs); !file) return file.Error();
    }
    // The pack is listed and the first scene parsed while the window opens.
    std::shared_ptr<ContentPack> pack;
    SdlBackend::Config config = BackendConfig(options, links);
    if (timing == FrameTiming::Fixed) config.openSound = false;
    config.whileWindowOpens = [&pack, &options](Backend& b) {
        pack = PrepareContentPack(b, options.scene);
    };
    auto backend = SdlBackend::Open(std::move(config));
    if (!backend) return backend.Error();
    if (timing == FrameTiming::Fixed) backend.Value()->DriveClock(options.dt);
    // A driven clock or a script records only from a microphone it names (--microphone,
    // a script's `mic`): the screens they drive stay as they are whatever is plugged in.
    if (timing == FrameTiming::Fixed || (options.script && !options.microphone))
        backend.Value()->FeedMicrophone(nullptr);
    // Opened after the first frame: the loader takes one library at a time, and the
    // window's own should not wait behind the camera's. A scripted run takes a camera
    // only when it names one: a webcam that happens to be plugged in would hide the
    // virtual desk the script drives.
    std::function<CameraOpened()> opening;
    if (options.camera)
        opening = [source = *options.camera] {
            CameraOpened opened;
            auto feed =
                OpenCameraOption(source, FeedPacing::Live, "the virtual desk is shown instead");
            if (feed)
                opened.feed = std::move(feed.Value());
            else
                opened.failure = "--camera " + feed.Error().Line();  // as headless says it
            return opened;
        };
    else if (!options.script)
        opening = [] {
            CameraOpened opened;
            opened.feed = OpenFirstWebcam(FeedPacing::Live, opened.note);
            return opened;
        };
    return std::unique_ptr<DesktopApp>(
        new DesktopApp(options, std::move(backend.Value()), std::move(pack), std::move(opening)));
}

bool DesktopApp::LateCamera::SetFocusMode(FocusMode mode) {
    if (_feed && !_feed->SetFocusMode(mode)) return false;
    _mode = mode;
    return true;
}

FocusMode DesktopApp::LateCamera::focusMode() const {
    return _feed ? _feed->focusMode() : _mode;
}

void DesktopApp::LateCamera::OnPause(bool paused) {
    _paused = paused;
    if (_feed) _feed->OnPause(paused);
}

void DesktopApp::LateCamera::Arrived(CameraFeed& feed) {
    _feed = &feed;
    if (_paused) feed.OnPause(true);
    if (_mode != FocusMode::Normal) feed.SetFocusMode(_mode);
}

DesktopApp::DesktopApp(const AppOptions& options, std::unique_ptr<SdlBackend> backend,
                       std::shared_ptr<ContentPack> pack, std::function<CameraOpened()> open)
    : _backend(std::move(backend)),
      _open(std::move(open)),
      _host(*_backend, {.runtime = AppRuntimeConfig(options.seed),
                        .prefsFile = options.prefs,
                        .camera = _open ? &_camera : nullptr}) {
    StartApp(_host, pack);
    if (!_open) return;
    // With --camera's source coming there is no desk, even before its first picture; a
    // webcam looked for shows the desk until one is found.
    if (options.camera) ShowCamera();
    // The first frame's input phase comes before it is drawn; the second's after.
    _cameraHook = _host.runtime().AddFrameHook(FramePhase::Input, [this](double) {
        if (!_opening.valid()) {
            if (++_framesBeforeCamera == 2) StartOpening();
        } else if (_opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            TakeCamera();
        }
    });
}

void DesktopApp::ShowCamera() {
    _backend->ShowCameraPicture([this]() -> std::optional<CameraBackdrop> {
        if (!_feed) return std::nullopt;
        std::optional<CameraPicture> p = _feed->picture();
        if (!p) return std::nullopt;
        return CameraBackdrop{p->width, p->height, p->rgb, p->serial, p->live};
    });
}

void DesktopApp::StartOpening() {
    // A thread of its own; the browser's build has none, and its std::jthread runs the
    // opening to the end here and now.
    std::promise<CameraOpened> opened;
    _opening = opened.get_future();
    _opener =
        std::jthread([this, opened = std::move(opened)]() mutable { opened.set_value(_open()); });
}

void DesktopApp::SettleCamera() {
    if (!_open || _cameraTaken) return;
    if (!_opening.valid()) StartOpening();
    TakeCamera();
}

void DesktopApp::TakeCamera() {
    CameraOpened opened = _opening.get();
    _cameraTaken = true;
    _cameraHook.Reset();
    if (!opened.note.empty()) Log::Line("AR camera: " + opened.note);
    if (opened.failure) {
        _cameraFailure = opened.failure;
        _host.runtime().Quit();
    }
    _feed = std::move(opened.feed);
    if (!_feed) {
        // No camera after all: the desk.
        _backend->ShowCameraPicture(nullptr);
        return;
    }
    ShowCamera();
    _feed->Attach(_host.runtime(), *_host.tracker(), *_backend);
    _camera.Arrived(*_feed);
    Log::Line("AR camera: " + _feed->description());
}

void DesktopApp::RunUntilQuit() {
    while (!_host.runtime().quitRequested())
        _host.RunFrame();
}
void RegisterScreenshotCommand(ScriptRunner& runner, DesktopApp& app) {
    runner.AddCommand("screenshot", [&app](ScriptRunner&, const ScriptCommand& cmd) {
        if (cmd.args.size() != 1) return std::string("usage: screenshot FILE");
        if (auto saved = app.backend().SaveScreenshot(cmd.args[0].text); !saved)
            return "screenshot " + cmd.args[0].text + ": " + saved.Error().Line();
        return std::string();
    });
}

int RunDesktopApp(const AppOptions& options, const std::string& script) {
    const bool scripted = options.script.has_value();
    auto opened =
        DesktopApp::Open(options, scripted ? LinkHandling::ReportOnly : LinkHandling::Open);
    if (!opened) {
        std::cerr << "pelliwink: " << opened.Error().Line() << "\n";
        return 2;
    }
    std::unique_ptr<DesktopApp> app = std::move(opened.Value());
    if (auto mic = FeedMicrophoneOption(app->host(), options.microphone); !mic) {
        std::cerr << "pelliwink: --microphone " << mic.Error().Line() << "\n";
        return 2;
    }
    // A --camera source that cannot be used is a bad argument, found once the camera
    // module has looked at it.
    auto status = [&app](int status) {
        app->SettleCamera();
        if (!app->cameraFailure()) return status;
        std::cerr << "pelliwink: " << *app->cameraFailure() << "\n";
        return 2;
    };
    if (scripted) {
        return status(RunScript(app->host(), options.scene, script, [&](ScriptRunner& runner) {
            RegisterScreenshotCommand(runner, *app);
        }));
    }
    if (!app->runtime().HasScene(options.scene)) {
        std::cerr << "pelliwink: no scene named '" << options.scene << "' in the content pack\n";
        return 2;
    }
    // Without a runner the log goes where a developer watching the terminal sees it.
    app->runtime().log().AddSink(LogToStderr);
    app->runtime().LoadSceneNow(options.scene);
    app->RunUntilQuit();
    return status(0);
}

}  // namespace pw
