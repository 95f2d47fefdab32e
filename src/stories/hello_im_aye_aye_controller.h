// Unit 1, lesson 3: Aye Aye and Tun Tun greet each other and say their names, one line
// a step, each line written into the speaker's bubble.
//
// Fields, in order: gAuis ([0] Aye Aye's bubble, [1] Tun Tun's), txtAyeAye, txtTunTun,
// counter, previousCounter, audioSource (added on start), path.
#pragma once

#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class HelloImAyeAyeController final : public Story<HelloImAyeAyeController> {
  public:
    static constexpr std::string_view TYPE = "HelloImAyeAyeController";

    std::vector<AnimatedElement*> gAuis;
    RichTextLabel* txtAyeAye = nullptr;
    RichTextLabel* txtTunTun = nullptr;

    HelloImAyeAyeController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;

    static const StoryScript<HelloImAyeAyeController>& Script();
};

}  // namespace pw
