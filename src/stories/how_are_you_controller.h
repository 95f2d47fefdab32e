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

    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<HowAreYouController>(*this);
    }
};

}  // namespace pw
