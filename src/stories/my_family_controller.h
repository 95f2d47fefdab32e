// Unit 8, lesson 1: four boxes come in one by one with the words "father" to "sister",
// each followed by its clip; then the same boxes come in again with the sentences "This
// is my father." to "This is my sister.". A word step is silent and the step after it
// speaks. No step undoes the next one: Previous runs the earlier row, and what the later
// step brought in stays in view.
//
// Fields, in order: gAuis ([0] to [3], the boxes), tmpTexts (the boxes' texts), counter,
// previousCounter, path, audioSource (added on start).
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class MyFamilyController final : public Story<MyFamilyController> {
  public:
    static constexpr std::string_view TYPE = "MyFamilyController";

    std::vector<AnimatedElement*> gAuis;
    std::vector<RichTextLabel*> tmpTexts;

    MyFamilyController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;

    static const StoryScript<MyFamilyController>& Script();
};

}  // namespace pw
