// Unit 1, lesson 5: "What's your name?", three lines (three_line_story.h).
#pragma once

#include <string_view>

#include "shared/course.h"
#include "stories/three_line_story.h"

namespace pw {

class WhatsYourNameController final : public ThreeLineStory<WhatsYourNameController> {
  public:
    static constexpr std::string_view TYPE = "WhatsYourNameController";

    WhatsYourNameController() : ThreeLineStory(Course::FolderOf(TYPE)) {}
};

}  // namespace pw
