/*
 * Shows the words of one week and speaks the word whose button is pressed. Start reads the unit
 * and lesson from the preferences, SelectWeek turns them into an index, and the set found there is
 * kept in _weeklyWords and put on the buttons. SearchAndSayTheWord works from that set and does
 * nothing while none is chosen. A set's words, sprites and audioClips are matched by position, and
 * the words decide how many entries count.
 */
#include "listen_practise/controller.h"

#include "platform/anim/animated_element.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text_label.h"
#include "shared/global_const.h"
#include "shared/scenes.h"

namespace pw {

std::optional<std::size_t> Controller::SelectWeek(int32_t unit, int32_t lesson) {
    if (unit < 2 || unit > 8 || (lesson != 2 && lesson != 4)) return std::nullopt;
    // Each unit has two sets, lesson 2 before lesson 4. Unit 2 lesson 2 gives 0, unit 5 lesson 2
    // gives 6 and unit 8 lesson 4 gives 13, which is why CheckContent asks for 14 sets.
    return static_cast<std::size_t>(2 * (unit - 2) + (lesson == 4 ? 1 : 0));
}

void Controller::Describe(Describer& d) {
    d.Field("wordsOfTheWeekData", wordsOfTheWeekData);
    d.Field("buttons", buttons);
    d.Field("wordImage", wordImage);
    d.Field("wordSpelling", wordSpelling);
    d.Field("gAuis", gAuis);
    // An empty set is described while no week has been chosen.
    WordsOfTheWeek shown = _weeklyWords.value_or(WordsOfTheWeek{});
    d.State("_weeklyWords", shown);
    d.State("_unit", _unit);
    d.State("_lesson", _lesson);
    d.State("_audioSource", _audioSource);
    d.Op("SearchAndSayTheWord", this, &Controller::SearchAndSayTheWord);
    d.Op("PlayAudio", this, &Controller::PlayAudio);
    d.Op("GoBackToLessonList", this, &Controller::GoBackToLessonList);
}

void Controller::CheckContent(std::vector<std::string>& problems) const {
    if (!wordsOfTheWeekData) problems.push_back("wordsOfTheWeekData: not set");
    if (buttons.size() < 4) problems.push_back("buttons: fewer than four");
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (!ComponentOfChild<Image>(buttons[i], "Image") ||
            !ComponentOfChild<RichTextLabel>(buttons[i], "LabelText"))
            problems.push_back("buttons[" + std::to_string(i) +
                               "]: needs a child \"Image\" with an Image and a child " +
                               "\"LabelText\" with a RichTextLabel");
    if (!wordImage || !wordImage->GetComponent<Image>())
        problems.push_back("wordImage: needs an Image");
    if (!wordSpelling || !wordSpelling->GetComponent<RichTextLabel>())
        problems.push_back("wordSpelling: needs a RichTextLabel");
    if (wordsOfTheWeekData && wordsOfTheWeekData->weeklyWords.size() < 14)
        problems.push_back("wordsOfTheWeekData: fewer than 14 weekly sets");
}

void Controller::Start() {
    // Both numbers must be read before SetImages, which picks the week from them; the unit is also
    // needed on the way back to the lesson list.
    _unit = PlayerPrefs::GetInt(GlobalConst::UNIT_NUMBER);
    _lesson = PlayerPrefs::GetInt(GlobalConst::LESSON_NUMBER);
    MoveInAll();
    _audioSource = GetComponent<AudioSource>();
    SetImages();
}

void Controller::SetImages() {
    const auto index = SelectWeek(_unit, _lesson);
    if (index) SetLettersOfTheWeek(*index);
}

void Controller::SetLettersOfTheWeek(std::size_t index) {
    // A pack with fewer sets chooses nothing, as a pair without a week does.
    if (!wordsOfTheWeekData || index >= wordsOfTheWeekData->weeklyWords.size()) return;
    _weeklyWords = wordsOfTheWeekData->weeklyWords[index];
    SetImagesAndTitleToButtons(*_weeklyWords);
}

void Controller::SetImagesAndTitleToButtons(const WordsOfTheWeek& weeklyWords) {
    // The fourth button has nothing to show in a week of three words or fewer.
    if (weeklyWords.words.size() <= 3 && buttons.size() > 3 && buttons[3])
        buttons[3]->SetActive(false);
    // Stops at the shorter of the two lists. A word without a sprite gets an empty override, so
    // its button still receives its label.
    for (std::size_t i = 0; i < weeklyWords.words.size() && i < buttons.size(); ++i) {
        if (auto* image = ComponentOfChild<Image>(buttons[i], "Image"))
            image->overrideSprite =
                i < weeklyWords.sprites.size() ? weeklyWords.sprites[i] : PictureRef{};
        if (auto* label = ComponentOfChild<RichTextLabel>(buttons[i], "LabelText"))
            label->text = weeklyWords.words[i];
    }
}

void Controller::SearchAndSayTheWord(int32_t buttonId) {
    // Button ids start at 1, so with three words 1 to 3 are valid. Testing for less than 1 first
    // matters: 0 would pass the size test and make k wrap round.
    if (!_weeklyWords || buttonId < 1 ||
        static_cast<std::size_t>(buttonId) > _weeklyWords->words.size())
        return;
    const auto k = static_cast<std::size_t>(buttonId - 1);
    if (_audioSource) {
        // A word without a clip clears the source, so the word pressed before is not heard in its
        // place.
        _audioSource->SetClip(k < _weeklyWords->audioClips.size() ? _weeklyWords->audioClips[k]
                                                                  : ClipRef{});
        _audioSource->Play();
    }
    if (Image* image = wordImage ? wordImage->GetComponent<Image>() : nullptr)
        image->overrideSprite =
            k < _weeklyWords->sprites.size() ? _weeklyWords->sprites[k] : PictureRef{};
    if (auto* label = wordSpelling ? wordSpelling->GetComponent<RichTextLabel>() : nullptr)
        label->text = _weeklyWords->words[k];
    // Runs the same entrance as Start, so the elements move in again for each word chosen.
    MoveInAll();
}

void Controller::PlayAudio() {
    // Sets no clip, so after a button press it repeats the word chosen last.
    if (_audioSource) _audioSource->Play();
}

void Controller::GoBackToLessonList() {
    // Stored before the scene is loaded, so that the value is in place when the new scene starts.
    PlayerPrefs::SetInt(GlobalConst::SHOW_UNIT, _unit);
    SceneManager::LoadScene(Scenes::LISTEN_PRACTISE);
}

void Controller::MoveInAll() {
    for (AnimatedElement* element : gAuis)
        if (element) element->MoveIn();
}

}  // namespace pw
