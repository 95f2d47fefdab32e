// A small headless stage for the shell's behaviours: a runtime with preferences kept in
// memory (or in a file, for runs that restart), audio, UI and a collected log.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/res/picture.h"
#include "platform/ui/ui_system.h"
#include "support/test_assets.h"

namespace pw::test {

constexpr double DT = 1.0 / 60;

struct ShellStage {
    explicit ShellStage(std::filesystem::path prefsFile = {}) : prefs(std::move(prefsFile)) {
        rt.services().prefs = &prefs;
        rt.services().backend = &backend;
        rt.log().AddSink([this](std::string_view line) { log.emplace_back(line); });
        rt.SetAnalyticsHandler([this](std::string_view e) { analytics.emplace_back(e); });
        rt.SetErrorHandler([this](std::string_view e) { errors.emplace_back(e); });
    }

    void Frames(int n, double dt = DT) {
        for (int i = 0; i < n; ++i)
            rt.Frame(dt);
    }

    Runtime rt;
    HeadlessBackend backend{{{}, {}}};
    PrefsStore prefs;
    Input input{rt};
    UiSystem ui{rt};
    AudioSystem audio{rt};
    std::vector<std::string> log;
    std::vector<std::string> analytics;
    std::vector<std::string> errors;
};

}  // namespace pw::test
