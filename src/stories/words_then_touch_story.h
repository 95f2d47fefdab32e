// What the two touch-your-body stories share: a set of word cards shown one a step, each
// with its word's clip, then shown again one a step as the command to touch it (clip
// "touch_your_" + the word). Nothing is shown until the first press. A story gives its
// gAuis field and WORDS, the words in the order of its cards.
//
// Fields, in order: gAuis, counter, previousCounter, path, audioSource (added on start).
#pragma once

#include <string>
#include <vector>

#include "stories/story_script.h"

namespace pw {

template <class S>
class WordsThenTouchStory : public Story<S> {
  public:
    void Describe(Describer& d) override {
        d.Field("gAuis", static_cast<S&>(*this).gAuis);
        d.State("counter", this->counter);
        d.State("previousCounter", this->previousCounter);
        d.State("path", this->path);
        d.State("audioSource", this->audioSource);
        this->DescribeButtons(d);
    }

    static const StoryScript<S>& Script() {
        static const std::vector<std::string> commands = [] {
            std::vector<std::string> out;
            for (std::string_view word : S::WORDS)
                out.push_back("touch_your_" + std::string(word));
            return out;
        }();
        static const StoryScript<S> script = [] {
            using namespace story;
            const auto G = Elements(&S::gAuis, "gAuis");
            const auto n = static_cast<int32_t>(S::WORDS.size());
            StoryScript<S> s{
                .shape = {.steps = 2 * n, .audio = StoryAudio::Added, .start = StoryStart::Nothing},
                .rows = {},
                .wrapCleanUp = {Out(G.Every())},
            };
            // step, coming back first, moved out, texts and pictures, moved in, clip
            for (int32_t i = 0; i + 1 < n; ++i)
                s.rows.push_back({i + 1, {Out(G[i + 1])}, {}, {}, {G[i]}, S::WORDS[i]});
            // Coming back from the first command leaves the first word out: all come in,
            // then it goes again.
            s.rows.push_back({n, {In(G.Every()), Out(G[0])}, {}, {}, {G[n - 1]}, S::WORDS[n - 1]});
            s.rows.push_back({n + 1, {Out(G[1])}, {G.Every()}, {}, {G[0]}, commands[0]});
            for (int32_t i = 1; i + 1 < n; ++i)
                s.rows.push_back({n + 1 + i, {Out(G[i + 1])}, {}, {}, {G[i]}, commands[i]});
            s.rows.push_back({2 * n, {}, {}, {}, {G[n - 1]}, commands[n - 1]});
            return s;
        }();
        return script;
    }

  protected:
    using Story<S>::Story;
};

}  // namespace pw
