// A headless stage for the stories and songs: a runtime with audio, tweens and a
// collected log, and resources from a scratch pack that holds the silent clips a test
// names. Songs and stories are built in code on a root object the test fills.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/anim/animated_element.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/res/resources.h"
#include "platform/ui/rect_transform.h"
#include "shell/animation_curve.h"
#include "shell/button_sizing.h"
#include "support/test_assets.h"

namespace pw::test {

constexpr double DT = 1.0 / 60;

struct Clip {
    std::string path;  // resource path
    double seconds;
};

struct SongStage {
    explicit SongStage(const std::vector<Clip>& clips = {})
        : packDir(std::filesystem::temp_directory_path() /
                  ("pw-stories-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
        std::filesystem::remove_all(packDir);
        std::filesystem::create_directories(packDir);
        for (const Clip& clip : clips) {
            std::filesystem::path file = packDir / (clip.path + ".wav");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                << SilentWav(static_cast<uint32_t>(clip.seconds * 48000));
        }
        backend = std::make_unique<HeadlessBackend>(HeadlessBackend::Config{packDir, {}});
        resources = std::make_unique<Resources>(*backend);
        rt.services().backend = backend.get();
        rt.services().resources = resources.get();
        rt.log().AddSink([this](std::string_view line) { log.emplace_back(line); });
        AnimatedElement::SetAutoMoveIn(true);  // as a fresh run has it
    }
    ~SongStage() { std::filesystem::remove_all(packDir); }

    // A UI element with a pulse that rises over one second, optionally animated.
    enum class Animated { No, Yes };
    static std::unique_ptr<GameObject> Lyric(const std::string& name, Animated animated) {
        auto lyric = std::make_unique<GameObject>(name);
        lyric->AddComponent<RectTransform>()->sizeDelta = {600, 100};
        if (animated == Animated::Yes) {
            auto* element = lyric->AddComponent<AnimatedElement>();
            element->moveIn.offset = element->moveOut.offset = {-1400, 0};
        }
        auto* pulse = lyric->AddComponent<ButtonSizing>();
        pulse->aCurve = AnimationCurve({{0, 1}, {1, 1.2f}});
        pulse->SetEnabled(false);
        return lyric;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(DT);
    }
    // One frame whose Update reads the source at `seconds`.
    void At(AudioSource& source, double seconds) {
        source.SetTime(static_cast<float>(seconds));
        Frames(1);
    }

    Runtime rt;
    std::filesystem::path packDir;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<Resources> resources;
    AudioSystem audio{rt};
    TweenSystem tweens{rt};
    std::vector<std::string> log;
};

// Which of `lyrics` pulse, by index.
template <class Lyric>
std::vector<int> Pulsing(const std::vector<Lyric*>& lyrics) {
    std::vector<int> on;
    for (std::size_t k = 0; k < lyrics.size(); ++k) {
        GameObject* o = nullptr;
        if constexpr (std::is_same_v<Lyric, GameObject>)
            o = lyrics[k];
        else
            o = lyrics[k]->gameObject();
        if (o->template GetComponent<ButtonSizing>()->enabled()) on.push_back(static_cast<int>(k));
    }
    return on;
}

}  // namespace pw::test
