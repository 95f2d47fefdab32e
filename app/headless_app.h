// The app on the headless backend: the app host stepped with a fixed frame time. The
// headless runner and the tests drive it.
#pragma once

#include <memory>
#include <string>

#include "app_host.h"
#include "backends/ar/camera/camera_feed.h"
#include "backends/headless/headless_backend.h"
#include "options.h"
#include "runner/script_runner.h"

namespace pw {

class HeadlessApp final : public ScriptHost {
  public:
    // Sets up everything but loads no scene yet; with a camera feed (--camera), the
    // tracker hears what it sees instead of the scripts' `ar found` and `ar lost`.
    // Without options.prefs the store is in memory only (RunApp fills in the default).
    explicit HeadlessApp(const AppOptions& options, std::unique_ptr<CameraFeed> feed = {});

    Runtime& runtime() override { return _host.runtime(); }
    Input& input() override { return _host.input(); }
    PrefsStore& prefs() override { return _host.prefs(); }
    HeadlessBackend& backend() { return _backend; }
    AppHost& host() { return _host; }
    void RunFrame() override { _host.RunFrame(); }

  private:
    std::unique_ptr<CameraFeed> _feed;  // outlives the tracker that reads it
    HeadlessBackend _backend;
    AppHost _host;
};

// The headless half of the command line: `script` run on a HeadlessApp. The options have
// their defaults filled in (a content folder and a preferences file).
int RunHeadlessApp(const AppOptions& options, const std::string& script);

}  // namespace pw
