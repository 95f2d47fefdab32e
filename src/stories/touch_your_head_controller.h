// Unit 4, lesson 3: a girl and five words of the upper body, one a step, and then a song
// whose five lines come in and pulse on their cues.
//
// Fields, in order: girl, gAuis ([0] to [4], the word cards head, shoulder, arm, hand,
// finger), lyrics ([0] to [4], the song's lines, each with a ButtonSizing), counter,
// previousCounter, isSongPlaying, path, audioSource (added on start).
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class TouchYourHeadController final : public Story<TouchYourHeadController> {
  public:
    static constexpr std::string_view TYPE = "TouchYourHeadController";
    static constexpr int32_t LYRICS = 5;

    AnimatedElement* girl = nullptr;
    std::vector<AnimatedElement*> gAuis;
    std::vector<AnimatedElement*> lyrics;

    TouchYourHeadController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;
    void CheckContent(Problems& problems) const override;

    static const StoryScript<TouchYourHeadController>& Script();
};

}  // namespace pw
