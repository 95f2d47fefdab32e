// Unit 8, lesson 6: a family story in six scenes with two or three spoken bubbles each;
// the bubbles' texts are the template's. A scene change silences the line still
// speaking, clears the old scene and builds the new one; coming back into a scene's last
// line rebuilds the whole old scene and takes the next one's set away. Only scenes[0] is
// ever made active (step 1); the other scenes' roots stay as the template has them.
//
// Fields, in order: scenes, firstSceneGauis ([0] to [2] build the scene, [3] and [4]
// its bubbles), secondSceneGauis, thirdSceneGauis, forthSceneGauis ([0] to [3], bubbles
// [4] to [6]), fifthSceneGauis ([0], bubbles [1] and [2]), sixthSceneGauis ([0] to [2],
// bubbles [3] and [4]), audioSource (the template's), counter, previousCounter, path.
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class ThisIsMyFamilyController final : public Story<ThisIsMyFamilyController> {
  public:
    static constexpr std::string_view TYPE = "ThisIsMyFamilyController";

    std::vector<GameObject*> scenes;
    std::vector<AnimatedElement*> firstSceneGauis;
    std::vector<AnimatedElement*> secondSceneGauis;
    std::vector<AnimatedElement*> thirdSceneGauis;
    std::vector<AnimatedElement*> forthSceneGauis;
    std::vector<AnimatedElement*> fifthSceneGauis;
    std::vector<AnimatedElement*> sixthSceneGauis;

    ThisIsMyFamilyController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;

    static const StoryScript<ThisIsMyFamilyController>& Script();
};

}  // namespace pw
