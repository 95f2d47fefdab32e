// Unit 4, lesson 5: four words of the leg, one a step, then the same words again as
// commands to touch them. Nothing is shown until the first press.
//
// Fields, in order: gAuis ([0] to [3], the word cards knee, foot, toe, leg), counter,
// previousCounter, path, audioSource (added on start).
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class TouchYourKneeController final : public Story<TouchYourKneeController> {
  public:
    static constexpr std::string_view TYPE = "TouchYourKneeController";

    std::vector<AnimatedElement*> gAuis;

    TouchYourKneeController() : Story(Course::FolderOf(TYPE)) {}

    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TouchYourKneeController>(*this);
    }
    void Describe(Describer& d) override;

    static const StoryScript<TouchYourKneeController>& Script();
};

}  // namespace pw
