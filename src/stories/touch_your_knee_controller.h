// Unit 4, lesson 5: four words of the leg, one a step, then the same words again as
// commands to touch them (words_then_touch_story.h).
//
// Fields, in order: gAuis ([0] to [3], the word cards knee, foot, toe, leg), counter,
// previousCounter, path, audioSource (added on start).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/words_then_touch_story.h"

namespace pw {

class TouchYourKneeController final : public WordsThenTouchStory<TouchYourKneeController> {
  public:
    static constexpr std::string_view TYPE = "TouchYourKneeController";
    static constexpr std::array<std::string_view, 4> WORDS{"knee", "foot", "toe", "leg"};

    std::vector<AnimatedElement*> gAuis;

    TouchYourKneeController() : WordsThenTouchStory(Course::FolderOf(TYPE)) {}
};

}  // namespace pw
