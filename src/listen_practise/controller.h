// The letters-of-the-week screen ("LettersOfTheWeek"): the three or four words of one
// week on buttons with their pictures; a tap shows the word enlarged and speaks it. The
// week follows from the stored unit and lesson (SelectWeek). A pair that chooses no
// week leaves the buttons as the content made them, and word taps do nothing.
//
// Each button has a child "Image" (an Image) and a child "LabelText" (a rich-text
// label); button i shows word i and calls SearchAndSayTheWord(i + 1).
//
// Fields, in order: wordsOfTheWeekData, buttons, wordImage, wordSpelling, gAuis,
// _weeklyWords, _unit, _lesson, _audioSource.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "listen_practise/words_of_the_week_data.h"
#include "platform/core/behaviour.h"

namespace pw {

class AnimatedElement;
class AudioSource;

class Controller final : public Typed<Controller, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "Controller";

    std::shared_ptr<const WordsOfTheWeekData> wordsOfTheWeekData;
    std::vector<GameObject*> buttons;
    GameObject* wordImage = nullptr;
    GameObject* wordSpelling = nullptr;
    std::vector<AnimatedElement*> gAuis;

    // The entry of weeklyWords for a unit and lesson, or none.
    static std::optional<std::size_t> SelectWeek(int32_t unit, int32_t lesson);

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Start() override;

    // 1-based; a number outside the chosen set's words does nothing.
    void SearchAndSayTheWord(int32_t buttonId);
    void PlayAudio();
    void GoBackToLessonList();

    const std::optional<WordsOfTheWeek>& weeklyWords() const { return _weeklyWords; }

  private:
    void SetImages();
    void SetLettersOfTheWeek(std::size_t index);
    void SetImagesAndTitleToButtons(const WordsOfTheWeek& weeklyWords);
    void MoveInAll();

    std::optional<WordsOfTheWeek> _weeklyWords;
    int32_t _unit = 0;
    int32_t _lesson = 0;
    AudioSource* _audioSource = nullptr;
};

}  // namespace pw
