#include "desktop_app.h"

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
    auto feed =
        OpenCameraOption(options.camera, FeedPacing::Live, "the virtual desk is shown instead");
    if (!feed) return Fail(feed.Error().Line(), "--camera");
    std::string note;
    // A scripted run takes a camera only when it names one: a webcam that happens to be
    // plugged in would hide the virtual desk the script drives.
    if (!options.camera && !feed.Value() && !options.script)
        feed.Value() = OpenFirstWebcam(FeedPacing::Live, note);
    auto app = std::unique_ptr<DesktopApp>(new DesktopApp(
        options, std::move(backend.Value()), std::move(pack), std::move(feed.Value())));
    if (!note.empty()) Log::Line("AR camera: " + note);
    return app;
}

DesktopApp::DesktopApp(const AppOptions& options, std::unique_ptr<SdlBackend> backend,
                       std::shared_ptr<ContentPack> pack, std::unique_ptr<CameraFeed> feed)
    : _backend(std::move(backend)),
      _feed(std::move(feed)),
      _host(*_backend, {.runtime = AppRuntimeConfig(options.seed),
                        .prefsFile = options.prefs,
                        .camera = _feed.get()}) {
    StartApp(_host, pack);
    if (_feed) {
        _feed->Attach(_host.runtime(), *_host.tracker(), *_backend);
        Log::Line("AR camera: " + _feed->description());
        _backend->ShowCameraPicture([feed = _feed.get()]() -> std::optional<CameraBackdrop> {
            std::optional<CameraPicture> p = feed->picture();
            if (!p) return std::nullopt;
            return CameraBackdrop{p->width, p->height, p->rgb, p->serial, p->live};
        });
    }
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
    if (scripted) {
        return RunScript(app->host(), options.scene, script,
                         [&](ScriptRunner& runner) { RegisterScreenshotCommand(runner, *app); });
    }
    if (!app->runtime().HasScene(options.scene)) {
        std::cerr << "pelliwink: no scene named '" << options.scene << "' in the content pack\n";
        return 2;
    }
    // Without a runner the log goes where a developer watching the terminal sees it.
    app->runtime().log().AddSink(LogToStderr);
    app->runtime().LoadSceneNow(options.scene);
    app->RunUntilQuit();
    return 0;
}

}  // namespace pw
