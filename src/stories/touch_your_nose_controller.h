// Unit 4, lesson 1: six words of the face, one a step, then the same words again as
// commands to touch them. Nothing is shown until the first press.
//
// Fields, in order: gAuis ([0] to [5], the word cards hair, eye, ear, nose, mouth,
// face), counter, previousCounter, path, audioSource (added on start).
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class TouchYourNoseController final : public Story<TouchYourNoseController> {
  public:
    static constexpr std::string_view TYPE = "TouchYourNoseController";

    std::vector<AnimatedElement*> gAuis;

    TouchYourNoseController() : Story(Course::FolderOf(TYPE)) {}

    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TouchYourNoseController>(*this);
    }
    void Describe(Describer& d) override;

    static const StoryScript<TouchYourNoseController>& Script();
};

}  // namespace pw
