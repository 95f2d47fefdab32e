// Unit 8, lesson 4: four family members (sister, brother, uncle, aunt), three steps
// each: the member's picture alone (silent), the teacher's bubble, the student's bubble,
// both bubbles showing the member's text with a clip of their own. Coming back to a
// student's bubble rebuilds the whole member; coming back to a picture step takes the
// teacher's bubble out once more before every element goes.
//
// Fields, in order: gAuis ([0] the picture panel that holds imageHolder, [1] the
// teacher's bubble, [2] the student's bubble), imageHolder, tmpTeacher, tmpStudent,
// sister, txtSister, brother, txtBrother, uncle, txtUncle, aunt, txtAunt (a picture and a
// text each), counter, previousCounter, path, audioSource (added on start).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class IhaveAAnController final : public Story<IhaveAAnController> {
  public:
    static constexpr std::string_view TYPE = "IhaveAAnController";

    std::vector<AnimatedElement*> gAuis;
    Image* imageHolder = nullptr;
    RichTextLabel* tmpTeacher = nullptr;
    RichTextLabel* tmpStudent = nullptr;
    PictureRef sister;
    std::string txtSister;
    PictureRef brother;
    std::string txtBrother;
    PictureRef uncle;
    std::string txtUncle;
    PictureRef aunt;
    std::string txtAunt;

    IhaveAAnController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;

    static const StoryScript<IhaveAAnController>& Script();
};

}  // namespace pw
