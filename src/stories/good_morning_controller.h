// Unit 1, lesson 4: one bubble says the greeting for the time of day while the picture
// of that time of day changes, then "Goodbye.". The story keeps no previous counter, so
// no step has coming-back actions.
//
// Fields, in order: txtDialog, gAuis ([0] the greeting bubble, [1] the time-of-day
// picture), timeOfTheDayHolder, timeOfTheDay ([0] morning, [1] afternoon, [2] evening),
// _counter, _audioSource (added on start), Path.
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class GoodMorningController final : public Story<GoodMorningController> {
  public:
    static constexpr std::string_view TYPE = "GoodMorningController";

    RichTextLabel* txtDialog = nullptr;
    std::vector<AnimatedElement*> gAuis;
    Image* timeOfTheDayHolder = nullptr;
    std::vector<PictureRef> timeOfTheDay;

    GoodMorningController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;

    static const StoryScript<GoodMorningController>& Script();
};

}  // namespace pw
