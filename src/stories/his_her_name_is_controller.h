// Unit 8, lesson 3: six family members; in turn one of them pulses, then a bubble shows
// what he or she is ("father" to "grandmother") with its clip. Exactly one member pulses
// from step 1 on; a member that stops keeps the scale its pulse had reached. Coming back
// to an answer step makes its member pulse again.
//
// Fields, in order: characters ([0] to [5], each with a ButtonSizing), dialog (the
// bubble), tmpText (its text), counter, previousCounter, path, audioSource (added on
// start).
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class HisHerNameIsController final : public Story<HisHerNameIsController> {
  public:
    static constexpr std::string_view TYPE = "HisHerNameIsController";

    std::vector<GameObject*> characters;
    AnimatedElement* dialog = nullptr;
    RichTextLabel* tmpText = nullptr;

    HisHerNameIsController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;

    static const StoryScript<HisHerNameIsController>& Script();
};

}  // namespace pw
