// Unit 8, lesson 5: three people in turn, each with a card (photo, name, age), the
// question bubble and an answer bubble with the age. Every question plays the same clip.
// Coming back from a person's card to the answer before it puts the earlier person back
// on the card, which stays in view, and brings the question in again.
//
// Fields, in order: gAuis ([0] the card, [1] the question bubble, [2] the answer
// bubble), tmpName, age, answerAge, photo, firstImage, firstName, firstAge, secondImage,
// secondName, secondAge, thirdImage, thirdName, thirdAge, _counter, _previousCounter,
// Path, _audioSource (the one on the story's own object).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class HowOldAreYouController final : public Story<HowOldAreYouController> {
  public:
    static constexpr std::string_view TYPE = "HowOldAreYouController";

    std::vector<AnimatedElement*> gAuis;
    RichTextLabel* tmpName = nullptr;
    RichTextLabel* age = nullptr;
    RichTextLabel* answerAge = nullptr;
    Image* photo = nullptr;
    PictureRef firstImage;
    std::string firstName;
    std::string firstAge;
    PictureRef secondImage;
    std::string secondName;
    std::string secondAge;
    PictureRef thirdImage;
    std::string thirdName;
    std::string thirdAge;

    HowOldAreYouController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;
    // The source the story takes on start.
    void CheckContent(Problems& problems) const override;

    static const StoryScript<HowOldAreYouController>& Script();
};

}  // namespace pw
