// The headless stage that behaviour tests run on: the app host on the headless backend
// (every service the screens use), and what the app says collected for the test to read.
//
//   Stage s;                                   // preferences in memory, no pack
//   Stage s({.prefsFile = file});              // preferences that survive a restart
//   Stage s({.tempPack = "quiz"});             // a scratch pack folder, removed afterwards
//
// A test stage for a subsystem derives from it, adds its scenes and fixtures, and writes
// what its scratch pack holds into packDir in its constructor (the backend reads files
// only when they are asked for).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app_host.h"
#include "backends/headless/headless_backend.h"

namespace pw::test {

constexpr double DT = 1.0 / 60;

// Outside Stage, so that its defaults are known where Stage's constructor uses them.
struct StageConfig {
    std::filesystem::path prefsFile = {};  // empty: preferences in memory only
    std::string tempPack = {};             // non-empty: a fresh scratch pack folder of this name
    uint32_t seed = 0;                     // the random generator's seed
};

struct Stage {
    using Config = StageConfig;

    explicit Stage(Config config = {})
        : packDir(ScratchPack(config.tempPack, this)),
          ownsPack(!config.tempPack.empty()),
          backend({packDir, {}}),
          // A test of the cards brings its own tracker and camera.
          host(backend, {.runtime = {.seed = config.seed},
                         .prefsFile = std::move(config.prefsFile),
                         .tracking = CardTracking::Off}) {
        rt.log().AddSink([this](std::string_view line) { log.emplace_back(line); });
        rt.SetAnalyticsHandler([this](std::string_view e) { analytics.emplace_back(e); });
        rt.SetErrorHandler([this](std::string_view e) { errors.emplace_back(e); });
        _sceneWatch =
            rt.AddSceneLoadedListener([this](const std::string& name) { scenes.push_back(name); });
    }
    ~Stage() {
        rt.Clear();  // the behaviours go while the services they use are still there
        if (ownsPack) std::filesystem::remove_all(packDir);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void Frames(int n, double dt = DT) {
        for (int i = 0; i < n; ++i)
            rt.Frame(dt);
    }

    const std::filesystem::path packDir;
    const bool ownsPack;  // made here, so removed here
    HeadlessBackend backend;
    AppHost host;
    Runtime& rt = host.runtime();
    PrefsStore& prefs = host.prefs();
    Resources& resources = host.resources();
    Input& input = host.input();
    UiSystem& ui = host.ui();
    TweenSystem& tweens = host.tweens();
    AudioSystem& audio = host.audio();  // sources advance by frame time
    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::vector<std::string> analytics;
    std::vector<std::string> scenes;  // loaded, in order

  private:
    static std::filesystem::path ScratchPack(const std::string& name, const void* owner) {
        if (name.empty()) return {};
        auto dir = std::filesystem::temp_directory_path() /
                   ("pw-" + name + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(owner)));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    Subscription _sceneWatch;
};

}  // namespace pw::test
