// Unit 5, lesson 6 (in the song host): a picture, a two-line dialogue about apples, and
// then a song whose lines come in and pulse on their cues. Its Repeat keeps the
// previous counter as the last Next or Previous left it, so Repeat after coming back
// from the song runs the coming-back actions of the step again.
//
// Fields, in order: dialogScene ([0] the opening picture, [1] and [2] the dialogue
// lines), songLyrics ([0] the song's title, which comes in with [1] and never pulses;
// [1] to [7] the lines, each with a ButtonSizing), counter, previousCounter,
// isSongPlaying, audioSource (added on start), path.
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class DoYouLikeApplesController final : public Story<DoYouLikeApplesController> {
  public:
    static constexpr std::string_view TYPE = "DoYouLikeApplesController";
    static constexpr int32_t LYRICS = 8;

    std::vector<AnimatedElement*> dialogScene;
    std::vector<AnimatedElement*> songLyrics;

    DoYouLikeApplesController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;
    void CheckContent(Problems& problems) const override;

    static const StoryScript<DoYouLikeApplesController>& Script();
};

}  // namespace pw
