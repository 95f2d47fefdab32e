// Unit 4, lesson 1: six words of the face, one a step, then the same words again as
// commands to touch them (words_then_touch_story.h).
//
// Fields, in order: gAuis ([0] to [5], the word cards hair, eye, ear, nose, mouth,
// face), counter, previousCounter, path, audioSource (added on start).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/words_then_touch_story.h"

namespace pw {

class TouchYourNoseController final : public WordsThenTouchStory<TouchYourNoseController> {
  public:
    static constexpr std::string_view TYPE = "TouchYourNoseController";
    static constexpr std::array<std::string_view, 6> WORDS{"hair", "eye",   "ear",
                                                           "nose", "mouth", "face"};

    std::vector<AnimatedElement*> gAuis;

    TouchYourNoseController() : WordsThenTouchStory(Course::FolderOf(TYPE)) {}
};

}  // namespace pw
