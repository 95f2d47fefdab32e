// Unit 7, lesson 5: "Look at the picture", a slideshow of six pictures (slideshow_story.h).
#pragma once

#include <string_view>

#include "shared/course.h"
#include "stories/slideshow_story.h"

namespace pw {

class LookAtThePictureController final : public SlideshowStory<LookAtThePictureController> {
  public:
    static constexpr std::string_view TYPE = "LookAtThePictureController";

    LookAtThePictureController() : SlideshowStory(Course::FolderOf(TYPE)) {}
};

}  // namespace pw
