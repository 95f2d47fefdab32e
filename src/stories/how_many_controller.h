// Unit 6, lesson 5: ten times a picture of some fruit, the teacher's question how many
// there are, and the pupil's answer. Question k is step 2k - 1 and its answer step 2k;
// both kinds of step are one row shape filled from the table of the ten pairs.
//
// Fields, in order: gAuis ([0] the fruit picture, [1] the question bubble, [2] the
// answer bubble), fruits ([0] to [9], one picture per question), currentFruit,
// tmpTeacher, tmpStudent, counter, previousCounter, audioSource (added on start), path.
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class HowManyController final : public Story<HowManyController> {
  public:
    static constexpr std::string_view TYPE = "HowManyController";

    std::vector<AnimatedElement*> gAuis;
    std::vector<PictureRef> fruits;
    Image* currentFruit = nullptr;
    RichTextLabel* tmpTeacher = nullptr;
    RichTextLabel* tmpStudent = nullptr;

    HowManyController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;

    static const StoryScript<HowManyController>& Script();
};

}  // namespace pw
