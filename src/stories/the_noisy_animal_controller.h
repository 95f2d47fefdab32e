// Unit 2, lesson 6: a night story over a looping night ambience. After the good-night
// line four kinds of animals (cats, cows, dogs, goats) in turn make their noise, are
// told to be quiet and say sorry; then morning comes with a rooster. The three animals
// on screen are the same three elements for every kind; the story swaps their pictures.
//
// Fields, in order: goAnimals ([0] to [2], each with an image), gAuis ([0], [1] the
// night picture, [2] good night, [3] noise, [4] be-quiet and [5] sorry bubbles, [6] the
// morning picture, [7] the rooster's call, [8] the closing line), gauiAnimals ([0] to
// [2] the animals, [3] the rooster), backgroundSound, audioSound (the voices), cats,
// cows, dogs, goats (three pictures each), tmpTexts ([0] noise, [1] be quiet, [2]
// sorry), _counter, _previousCounter, Path.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "shared/course.h"
#include "stories/story_script.h"

namespace pw {

class TheNoisyAnimalController final : public Story<TheNoisyAnimalController> {
  public:
    static constexpr std::string_view TYPE = "TheNoisyAnimalController";
    static constexpr std::string_view AMBIENCE = "night_effect";
    static constexpr float AMBIENCE_VOLUME = 0.5f;
    static constexpr std::string_view VOICE_FIELD = "audioSound";          // for content problems
    static constexpr std::array<std::string_view, 1> OWN_CLIPS{AMBIENCE};  // for the content check

    std::vector<GameObject*> goAnimals;
    std::vector<AnimatedElement*> gAuis;
    std::vector<AnimatedElement*> gauiAnimals;
    AudioSource* backgroundSound = nullptr;
    std::vector<PictureRef> cats;
    std::vector<PictureRef> cows;
    std::vector<PictureRef> dogs;
    std::vector<PictureRef> goats;
    std::vector<RichTextLabel*> tmpTexts;

    TheNoisyAnimalController() : Story(Course::FolderOf(TYPE)) {}

    void Describe(Describer& d) override;
    void CheckContent(Problems& problems) const override;

    static const StoryScript<TheNoisyAnimalController>& Script();

  protected:
    // The ambience starts before step 1 and runs, unchanged, until the scene ends.
    void BeforeFirstStep() override;
};

}  // namespace pw
