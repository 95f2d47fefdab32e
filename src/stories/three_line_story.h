// Unit 1, lessons 5 and 6: three lines whose texts the template holds pile up one a
// step; after the third all leave and the first comes back. Nothing is shown until the
// first press. The two stories differ only in their folder.
//
// Fields, in order: gAuis ([0] to [2], the lines), _counter, _previousCounter,
// _audioSource (added on start), Path.
#pragma once

#include <vector>

#include "stories/story_script.h"

namespace pw {

template <class S>
class ThreeLineStory : public Story<S> {
  public:
    std::vector<AnimatedElement*> gAuis;

    void Describe(Describer& d) override {
        d.Field("gAuis", gAuis);
        d.State("_counter", this->counter);
        d.State("_previousCounter", this->previousCounter);
        d.State("_audioSource", this->audioSource);
        d.State("Path", this->path);
        this->DescribeButtons(d);
    }

    static const StoryScript<S>& Script() {
        static const StoryScript<S> script = [] {
            using namespace story;
            // gAuis is declared here, in the base: name S for the rows.
            const auto G = Elements<S>(&S::gAuis, "gAuis");
            return StoryScript<S>{
                .shape = {.steps = 3, .audio = StoryAudio::Added, .start = StoryStart::Nothing},
                // step, coming back first, moved out, texts and pictures, moved in, clip
                .rows =
                    {
                        {1, {Out(G[1])}, {}, {}, {G[0]}, "dialog_1"},
                        {2, {Out(G[2])}, {}, {}, {G[1]}, "dialog_2"},
                        {3, {}, {}, {}, {G[2]}, "dialog_3"},
                    },
                .wrapCleanUp = {Out(G.Every())},
            };
        }();
        return script;
    }

  protected:
    using Story<S>::Story;
};

}  // namespace pw
