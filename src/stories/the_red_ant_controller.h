// Unit 3, lesson 6: the red ant's story in four scenes of two dialogue lines each. A
// scene change silences the line still speaking, clears the old scene and builds the
// new one; coming back into a scene's second line rebuilds the whole old scene and
// takes the next one's set away. Each step runs one operation of the story (a set of
// actions in Script()), which does the step's moves and clip.
//
// Fields, in order: scenes ([0] the first scene's root, made active by step 1),
// firstSceneGauis, secondSceneGauis ([0] to [2] build the scene, [3] and [4] its
// bubbles), thirdSceneGauis, forthSceneGauis ([0] to [3] build it, [4] and [5] its
// bubbles), audioSource (the template's), counter, previousCounter, path.
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class TheRedAntController final : public Story<TheRedAntController> {
  public:
    static constexpr std::string_view TYPE = "TheRedAntController";

    std::vector<GameObject*> scenes;
    std::vector<AnimatedElement*> firstSceneGauis;
    std::vector<AnimatedElement*> secondSceneGauis;
    std::vector<AnimatedElement*> thirdSceneGauis;
    std::vector<AnimatedElement*> forthSceneGauis;

    TheRedAntController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;
    // What the operations use besides the rows: each scene's set and bubbles, scenes[0].
    void CheckContent(Problems& problems) const override;

    static const StoryScript<TheRedAntController>& Script();
};

}  // namespace pw
