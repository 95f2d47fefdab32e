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

    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TouchYourFriendController>(*this);
    }
};

}  // namespace pw
