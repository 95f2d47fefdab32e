#include "headless_app.h"

#include <iostream>

#include "app_types.h"
#include "camera_option.h"
#include "grownups/grownups.h"

namespace pw {

HeadlessApp::HeadlessApp(const AppOptions& options, std::unique_ptr<CameraFeed> feed)
    : _dt(options.dt),
      _feed(std::move(feed)),
      _backend({options.content.empty() ? DefaultContentDir() : options.content,
                options.prefs.parent_path()}),
      _host(_backend, {.runtime = AppRuntimeConfig(options.seed),
                       .prefsFile = options.prefs,
                       .audioClock = AudioClock::FrameTime,  // sources advance by frame time
                       .camera = _feed.get()}) {
    _host.RegisterScenes(PrepareContentPack(_backend, options.scene));
    // The grown-ups' corner's progress and subtitles, from the first scene on.
    AttachGrownUps(_host.runtime());
    if (_feed) _feed->Attach(_host.runtime(), *_host.tracker(), _backend);
}

int RunHeadlessApp(const AppOptions& options, const std::string& script) {
    // RunApp has filled in the default file: none means there is no home to put it in.
    if (options.prefs.empty()) {
        std::cerr << "pelliwink: " << NO_HOME << "\n";
        return 2;
    }
    auto feed = OpenCameraOption(options.camera, FeedPacing::Stepped, "going on without it");
    if (!feed) {
        std::cerr << "pelliwink: --camera " << feed.Error().Line() << "\n";
        return 2;
    }
    HeadlessApp app(options, std::move(feed.Value()));
    return RunScript(app, options.scene, script, [&](ScriptRunner& runner) {
        app.backend().onOpenUrl = [&runner](std::string_view url) {
            runner.Print("url " + std::string(url));
        };
    });
}

}  // namespace pw
