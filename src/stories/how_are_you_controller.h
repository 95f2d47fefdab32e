// Unit 1, lesson 6: "How are you?", three lines (three_line_story.h).
#pragma once

#include <string_view>

#include "shared/course.h"
#include "stories/three_line_story.h"

namespace pw {

class HowAreYouController final : public ThreeLineStory<HowAreYouController> {
  public:
    static constexpr std::string_view TYPE = "HowAreYouController";

    HowAreYouController() : ThreeLineStory(Course::FolderOf(TYPE)) {}
};

}  // namespace pw
