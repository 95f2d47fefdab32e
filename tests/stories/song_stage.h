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
#include "support/stage.h"
#include "support/test_assets.h"

namespace pw::test {

struct Clip {
    std::string path;  // resource path
    double seconds;
};

struct SongStage : Stage {
    explicit SongStage(const std::vector<Clip>& clips = {}) : Stage({.tempPack = "song"}) {
        for (const Clip& clip : clips) {
            std::filesystem::path file = packDir / (clip.path + ".wav");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                << SilentWav(static_cast<uint32_t>(clip.seconds * 48000));
        }
    }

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

    // One frame whose Update reads the source at `seconds`.
    void At(AudioSource& source, double seconds) {
        source.SetTime(static_cast<float>(seconds));
        Frames(1);
    }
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
