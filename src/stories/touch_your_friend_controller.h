// Unit 7, lesson 3: "Touch your friend", a slideshow of six pictures (slideshow_story.h).
#pragma once

#include <string_view>

#include "shared/course.h"
#include "stories/slideshow_story.h"

namespace pw {

class TouchYourFriendController final : public SlideshowStory<TouchYourFriendController> {
  public:
    static constexpr std::string_view TYPE = "TouchYourFriendController";

    TouchYourFriendController() : SlideshowStory(Course::FolderOf(TYPE)) {}
};

}  // namespace pw
