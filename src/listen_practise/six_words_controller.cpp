/*
 * Picks one set of words from the stored unit and lesson, builds a tappable picture per word, then
 * shows and speaks the question and answer for the word last tapped. Start leads through
 * GetLessonData, SelectSet and SetSixWords to InstantWords, which wires the copies' buttons to
 * OnClickWord. The tap handlers share _sixWords, a copy of the chosen set, and _currentIndex,
 * which OnClickWord writes and ShowText and Say read, so the index has to change before either is
 * called. Without a chosen set the tap handlers return at once.
 */
#include "listen_practise/six_words_controller.h"

#include <array>

#include "platform/anim/animated_element.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/template.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text_label.h"
#include "shared/global_const.h"
#include "shared/scenes.h"

namespace pw {

// The unit's place in UNITS gives a block of three sets, and lessons 1, 3 and 5 give offsets 0, 1
// and 2 inside it. Unit 5, lesson 3: pos is 2, so the index is 3 * 2 + (3 - 1) / 2 = 7. Reordering
// UNITS would shift which stored set a unit gets.
std::optional<std::size_t> SixWordsController::SelectSet(int32_t unit, int32_t lesson) {
    constexpr std::array<int32_t, 4> UNITS{2, 3, 5, 6};
    if (lesson != 1 && lesson != 3 && lesson != 5) return std::nullopt;
    for (std::size_t pos = 0; pos < UNITS.size(); ++pos)
        if (UNITS[pos] == unit) return 3 * pos + static_cast<std::size_t>((lesson - 1) / 2);
    return std::nullopt;
}

void SixWordsController::Describe(Describer& d) {
    d.Field("imgCurWord", imgCurWord);
    d.Field("teacherGaui", teacherGaui);
    d.Field("studentGaui", studentGaui);
    d.Field("welcomeMessage", welcomeMessage);
    d.Field("content", content);
    d.Field("entry", entry);
    d.Field("sixWordsData", sixWordsData);
    d.State("_unit", _unit);
    d.State("_lesson", _lesson);
    // An absent set is described as an empty record. `shown` is a local copy, so a change made to
    // it does not reach _sixWords.
    SixWords shown = _sixWords.value_or(SixWords{});
    d.State("_sixWords", shown);
    d.State("_audioSource", _audioSource);
    d.State("_currentIndex", _currentIndex);
    d.Op("GoToUnitList", this, &SixWordsController::GoToUnitList);
}

void SixWordsController::CheckContent(std::vector<std::string>& problems) const {
    if (!imgCurWord || !imgCurWord->gameObject()->GetComponent<Button>())
        problems.push_back("imgCurWord: needs an Image with a Button");
    for (auto [bubble, field] :
         {std::pair{teacherGaui, "teacherGaui"}, std::pair{studentGaui, "studentGaui"}})
        if (!bubble || !bubble->gameObject()->GetComponentInChildren<RichTextLabel>())
            problems.push_back(std::string(field) + ": needs a RichTextLabel on it or below");
    if (!content) problems.push_back("content: not set");
    // The name matters because InstantWords tells the template from the placeholders by it alone;
    // under another name the template would be destroyed along with them.
    if (!entry || entry->name() != ENTRY_NAME || entry->parent() != content ||
        !entry->GetComponent<Button>() || !entry->Find("ImgItem"))
        problems.push_back("entry: must be the child \"Entry\" of content, with a Button " +
                           std::string("and a child \"ImgItem\""));
    // Four units times three lessons: the highest index SelectSet returns is 3 * 3 + 2 = 11.
    if (!sixWordsData || sixWordsData->sixWords.size() < 12)
        problems.push_back("sixWordsData: needs 12 sets");
}

void SixWordsController::Start() {
    _audioSource = GetComponent<AudioSource>();
    if (entry) entry->SetActive(false);
    if (imgCurWord) {
        // The enlarged picture stays hidden until OnClickWord gives it a sprite.
        imgCurWord->gameObject()->SetActive(false);
        if (auto* button = imgCurWord->gameObject()->GetComponent<Button>())
            button->AddListener(*this, [this] { OnClickImage(); });
    }
    _unit = PlayerPrefs::GetInt(GlobalConst::UNIT_NUMBER);
    _lesson = PlayerPrefs::GetInt(GlobalConst::LESSON_NUMBER);
    GetLessonData();
    if (!_sixWords) return;  // no set: the bubbles stay as the content lays them out
    // _currentIndex is still 0 here, so the bubble opens with the first word's question, in text
    // without the voice.
    ShowText(teacherGaui, _sixWords->questionStrings);
    if (teacherGaui) teacherGaui->MoveIn();
    if (studentGaui) studentGaui->MoveOut();
}

void SixWordsController::GetLessonData() {
    const auto index = SelectSet(_unit, _lesson);
    if (index) SetSixWords(*index);
}

void SixWordsController::SetSixWords(std::size_t index) {
    // A data asset with too few sets leaves _sixWords empty, which Start treats like a pair that
    // has no set.
    if (!sixWordsData || index >= sixWordsData->sixWords.size()) return;
    _sixWords = sixWordsData->sixWords[index];
    InstantWords(*_sixWords);
}

void SixWordsController::InstantWords(const SixWords& data) {
    if (!content) return;
    for (const auto& child : content->children())
        if (child->name() != ENTRY_NAME) GameObject::Destroy(child.get());
    if (!entry) return;
    // A missing sprite does not shorten the list: with 6 words and 5 sprites the sixth entry is
    // still built and tappable, with an empty picture.
    for (std::size_t i = 0; i < data.words.size(); ++i) {
        GameObject* copy = Instantiate(*entry, content);
        if (!copy) continue;
        copy->SetActive(true);
        GameObject* item = copy->Find("ImgItem");
        if (Image* image = item ? item->GetComponent<Image>() : nullptr)
            image->sprite = i < data.sprites.size() ? data.sprites[i] : PictureRef{};
        // `i` is captured by value, so the button keeps the index of its own word after the loop
        // has moved on.
        if (auto* button = copy->GetComponent<Button>())
            button->AddListener(*this, [this, i] { OnClickWord(static_cast<int32_t>(i)); });
    }
}

void SixWordsController::OnClickWord(int32_t imageIndex) {
    if (!_sixWords) return;
    // Set before ShowText and Say below, which take the word from this field and not from a
    // parameter.
    _currentIndex = imageIndex;
    const auto k = static_cast<std::size_t>(imageIndex);
    if (imgCurWord) {
        imgCurWord->sprite = k < _sixWords->sprites.size() ? _sixWords->sprites[k] : PictureRef{};
        imgCurWord->gameObject()->SetActive(true);
    }
    if (welcomeMessage) welcomeMessage->SetActive(false);
    if (teacherGaui) teacherGaui->MoveIn();
    // Sends away the answer bubble left from the word tapped before.
    if (studentGaui) studentGaui->MoveOut();
    ShowText(teacherGaui, _sixWords->questionStrings);
    Say(_sixWords->questionClips);
}

void SixWordsController::OnClickImage() {
    if (!_sixWords) return;
    if (studentGaui) studentGaui->MoveIn();
    ShowText(studentGaui, _sixWords->answerStrings);
    Say(_sixWords->answerClips);
}

void SixWordsController::Say(const std::vector<ClipRef>& clips) {
    if (!_audioSource) return;
    const auto k = static_cast<std::size_t>(_currentIndex);
    // An index past the end sets an empty clip, so the previous word's voice does not stay in the
    // source.
    _audioSource->SetClip(k < clips.size() ? clips[k] : ClipRef{});
    _audioSource->Play();
}

void SixWordsController::ShowText(AnimatedElement* bubble, const std::vector<std::string>& texts) {
    auto* label = bubble ? bubble->gameObject()->GetComponentInChildren<RichTextLabel>() : nullptr;
    const auto k = static_cast<std::size_t>(_currentIndex);
    // A missing text leaves the label as it was, whereas Say replaces a missing clip with an empty
    // one.
    if (label && k < texts.size()) label->text = texts[k];
}

void SixWordsController::GoToUnitList() {
    // Stored before the scene is loaded, so the value is in place when that scene starts.
    PlayerPrefs::SetInt(GlobalConst::SHOW_UNIT, _unit);
    SceneManager::LoadScene(Scenes::LISTEN_PRACTISE);
}

}  // namespace pw
