// A headless stage for story controllers: a runtime with tweens, audio and resources
// read from a scratch pack that holds the clips a test writes into it. A story is
// built in code as its template would be: the controller on a root object, its
// elements below it, each a RectTransform with an AnimatedElement.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/anim/animated_element.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/res/resources.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/ui_system.h"
#include "stories/story_player.h"
#include "support/stage.h"
#include "support/test_assets.h"

namespace pw::test {

struct StoryStage : Stage {
    StoryStage() : Stage({.tempPack = "story"}) {}

    // Writes a silent clip of `seconds` at resource path `path`.
    void Clip(const std::string& path, double seconds) {
        std::filesystem::path file = packDir / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            << SilentWav(static_cast<uint32_t>(seconds * AudioSystem::RATE));
    }

    // A child of `parent` that moves in and out in 0.5 s.
    static AnimatedElement* Element(GameObject* parent, const std::string& name) {
        auto object = std::make_unique<GameObject>(name);
        object->AddComponent<RectTransform>()->sizeDelta = {200, 100};
        auto* element = object->AddComponent<AnimatedElement>();
        element->moveIn.offset = element->moveOut.offset = {0, -900};
        parent->AddChild(std::move(object));
        return element;
    }
    static RichTextLabel* Label(GameObject* parent, const std::string& name) {
        auto object = std::make_unique<GameObject>(name);
        object->AddComponent<RectTransform>()->sizeDelta = {400, 100};
        auto* label = object->AddComponent<RichTextLabel>();
        parent->AddChild(std::move(object));
        return label;
    }

    // Runs until every move of a 0.5 s element has ended.
    void Settle() { Frames(40); }

    // The voice sources of the scene that are playing, as clip paths.
    std::vector<std::string> Playing() const {
        std::vector<std::string> out;
        for (Behaviour* b : rt.Behaviours())
            if (auto* s = dynamic_cast<AudioSource*>(b); s && s->isPlaying())
                out.push_back(s->clip() ? s->clip()->name : "?");
        return out;
    }
};

inline std::string_view StateOf(const AnimatedElement* e) {
    return ElementStateName(e->state());
}

// Elements named NAME0 to NAME(n-1) under `root`.
inline std::vector<AnimatedElement*> ElementsUnder(GameObject* root, const std::string& name,
                                                   int n) {
    std::vector<AnimatedElement*> out;
    for (int i = 0; i < n; ++i)
        out.push_back(StoryStage::Element(root, name + std::to_string(i)));
    return out;
}

inline std::vector<std::string> States(const std::vector<AnimatedElement*>& elements) {
    std::vector<std::string> out;
    for (AnimatedElement* e : elements)
        out.emplace_back(StateOf(e));
    return out;
}

// Builds a story of type S on a root object, with a clip for each name in `clips`, each
// `seconds` long (a number, or a function of the clip's name); `fill` sets its content
// fields.
template <class S>
struct StoryOf : StoryStage {
    template <class Fill, class Seconds = double>
    StoryOf(const std::vector<std::string>& clips, Fill fill, Seconds seconds = 1.0) {
        for (const std::string& clip : clips) {
            if constexpr (std::is_invocable_v<Seconds, const std::string&>)
                Clip(S().folder() + clip, seconds(clip));
            else
                Clip(S().folder() + clip, seconds);
        }
        auto rootObject = std::make_unique<GameObject>("Story");
        root = rootObject.get();
        story = root->template AddComponent<S>();
        fill(*story, root);
        rt.AddRoot(std::move(rootObject));
        Frames(1);
    }
    std::string Voice() const {
        return story->voice() && story->voice()->isPlaying()
                   ? story->voice()->clip()->name.substr(story->folder().size())
                   : "";
    }
    void Press(void (StoryPlayer::*button)(), int times = 1) {
        for (int i = 0; i < times; ++i) {
            (story->*button)();
            Settle();
        }
    }
    // One frame whose checks read the voice at `seconds`.
    void At(double seconds) {
        story->voice()->SetTime(static_cast<float>(seconds));
        Frames(1);
    }
    GameObject* root;
    S* story;
};

}  // namespace pw::test
