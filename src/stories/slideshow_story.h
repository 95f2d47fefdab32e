// Unit 7, lessons 3 and 5: a slideshow of six pictures, each followed by its spoken
// line. Picture k (1 to 6) is step 2k - 1 and its line step 2k; both kinds of step are
// one row shape filled for each k. A picture step plays no clip, so the line before it
// may still be speaking as the next picture comes in. The two stories differ only in
// their folder.
//
// Fields, in order: backgrounds ([0] to [5], the pictures), dialogs ([0] to [5], their
// lines), _counter, _previousCounter, _audioSource (added on start), Path.
#pragma once

#include <string>
#include <vector>

#include "stories/story_script.h"

namespace pw {

template <class S>
class SlideshowStory : public Story<S> {
  public:
    static constexpr int32_t PICTURES = 6;

    std::vector<AnimatedElement*> backgrounds;
    std::vector<AnimatedElement*> dialogs;

    void Describe(Describer& d) override {
        d.Field("backgrounds", backgrounds);
        d.Field("dialogs", dialogs);
        d.State("_counter", this->counter);
        d.State("_previousCounter", this->previousCounter);
        d.State("_audioSource", this->audioSource);
        d.State("Path", this->path);
        this->DescribeButtons(d);
    }

    static const StoryScript<S>& Script() {
        static const StoryScript<S> script = [] {
            using namespace story;
            // The arrays are declared here, in the base: name S for the rows.
            const auto B = Elements<S>(&S::backgrounds, "backgrounds");
            const auto D = Elements<S>(&S::dialogs, "dialogs");
            // Clip names live as long as the script: the rows keep views of them.
            static const std::vector<std::string> clips = [] {
                std::vector<std::string> v;
                for (int32_t k = 1; k <= PICTURES; ++k)
                    v.push_back("dialog_" + std::to_string(k));
                return v;
            }();
            std::vector<StoryRow<S>> rows;
            for (int32_t k = 1; k <= PICTURES; ++k) {
                const int32_t i = k - 1;
                const bool first = k == 1, last = k == PICTURES;
                using Elements = typename StoryRow<S>::Elements;
                // step, coming back first, moved out, texts and pictures, moved in, clip
                rows.push_back({2 * k - 1,
                                {Out(D[i])},
                                first ? Elements{} : Elements{B[i - 1], D[i - 1]},
                                {},
                                {B[i]},
                                ""});
                // Coming back from the next picture brings this one back with its line.
                rows.push_back({2 * k,
                                last ? Actions<S>{} : Actions<S>{In(B[i]), In(D[i]), Out(B[i + 1])},
                                {},
                                {},
                                {D[i]},
                                clips[i]});
            }
            return StoryScript<S>{
                .shape = {.steps = 2 * PICTURES,
                          .audio = StoryAudio::Added,
                          .start = StoryStart::FirstStep},
                .rows = std::move(rows),
                .wrapCleanUp = {Out(B[PICTURES - 1]), Out(D[PICTURES - 1])},
            };
        }();
        return script;
    }

  protected:
    using Story<S>::Story;
};

}  // namespace pw
