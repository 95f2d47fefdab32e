/*
 * Runs a script without a window: it opens the camera option, builds the app on a headless
 * backend, feeds the microphone option and hands over to RunScript. A setup failure is printed to
 * stderr and gives status 2; otherwise the status is RunScript's own.
 */
#include "headless_app.h"

#include <iostream>

#include "app_types.h"
#include "camera_option.h"

namespace pw {

HeadlessApp::HeadlessApp(const AppOptions& options, std::unique_ptr<CameraFeed> feed)
    : _feed(std::move(feed)),
      _backend({options.content.empty() ? DefaultContentDir() : options.content,
                options.prefs.parent_path(), options.dt, options.windowWidth,
                options.windowHeight}),
      _host(_backend, {.runtime = AppRuntimeConfig(options.seed),
                       .prefsFile = options.prefs,
                       .camera = _feed.get()}) {
    StartApp(_host, PrepareContentPack(_backend, options.scene));
    // The feed can attach only here, once the host has made its runtime and tracker. The tracker
    // is not null, because the config above leaves tracking at its default, On.
    if (_feed) _feed->Attach(_host.runtime(), *_host.tracker(), _backend);
}

int RunHeadlessApp(const AppOptions& options, const std::string& script) {
    // RunApp has filled in the default file: none means there is no home to put it in.
    if (options.prefs.empty()) {
        std::cerr << "pelliwink: " << NO_HOME << "\n";
        return 2;
    }
    auto feed = OpenCameraOption(options.camera, FeedPacing::Stepped, "going on without it");
    // A null feed inside a successful result passes this test, and the host then gives its tracker
    // the simulated camera.
    if (!feed) {
        std::cerr << "pelliwink: --camera " << feed.Error().Line() << "\n";
        return 2;
    }
    HeadlessApp app(options, std::move(feed.Value()));
    if (auto mic = FeedMicrophoneOption(app.host(), options.microphone); !mic) {
        std::cerr << "pelliwink: --microphone " << mic.Error().Line() << "\n";
        return 2;
    }
    return RunScript(app.host(), options.scene, script);
}

}  // namespace pw
