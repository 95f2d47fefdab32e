// Unit 7, lesson 1: six classroom commands. For each, the class picture first shows the
// pupils before the command; then the teacher's bubble gives it while the picture fades
// out, turns into the pupils carrying it out and fades back in (FadeImage).
//
// A fade is never stopped: a step shown before it ends takes effect at once while the
// fade goes on with the alpha and, if it is still fading out, puts its own picture in
// afterwards. Fades end with the story's object.
//
// Fields, in order: gAuis ([0] the class picture, [1] the teacher's bubble), sitDown,
// standUp, raiseYourHand, clapYourHand, openYourBook, closeYourBook ([0] the class before
// the command, [1] carrying it out), studentImage, tmpTeacherDialog, counter,
// previousCounter, audioSource (added on start), path.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/routine.h"
#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class EnglishForOurClassController final : public Story<EnglishForOurClassController> {
  public:
    static constexpr std::string_view TYPE = "EnglishForOurClassController";

    std::vector<AnimatedElement*> gAuis;
    std::vector<PictureRef> sitDown;
    std::vector<PictureRef> standUp;
    std::vector<PictureRef> raiseYourHand;
    std::vector<PictureRef> clapYourHand;
    std::vector<PictureRef> openYourBook;
    std::vector<PictureRef> closeYourBook;
    Image* studentImage = nullptr;
    RichTextLabel* tmpTeacherDialog = nullptr;

    EnglishForOurClassController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;

    static const StoryScript<EnglishForOurClassController>& Script();

  private:
    // About a second out, the picture swapped, about a second in.
    Routine FadeImage(PictureRef image);
    void SetAlpha(float alpha);
};

}  // namespace pw
