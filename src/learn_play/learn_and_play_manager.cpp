/*
 * Runs the quiz screen as a loop of timed steps that hand over to one another. Start reads and
 * shuffles the sentences and calls NextQuestion, which resets the panels, fills the picture and
 * the options and starts the entrance animation. An option's click arrives in OnClickAnswer; a
 * correct one leads to EndQuestion, directly or by way of ShowTrophy, and the coroutine started
 * there calls NextQuestion again. The steps share _questionIndex, _correctSentence and _starCount,
 * and Start has to set _asksQuestions and _trophyInitialSize before the first NextQuestion uses
 * them.
 */
#include "learn_play/learn_and_play_manager.h"

#include <algorithm>
#include <limits>

#include "learn_play/option_scripts.h"
#include "learn_play/sentence_list.h"
#include "platform/anim/tweens.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "shared/audio_manager.h"
#include "shared/global_const.h"
#include "shared/home_button.h"
#include "shared/music_button.h"
#include "shared/scenes.h"

namespace pw {

namespace {

// The positions the content is laid out around: the panel and the cover rest at local
// y 0 and leave to 920 (off the top); the options rest at anchored x -500 and wait at
// 500 (off the right).
constexpr float OFF_TOP = 920;
constexpr float OPTION_IN = -500;
constexpr float OPTION_OUT = 500;
// The content check demands exactly this many children of panelAnswer, the slot of the correct
// sentence is drawn from this range, and a question needs this many different sentences. The three
// uses have to stay in step.
constexpr int OPTION_COUNT = 3;

// The cover lies over the picture inside the same frame, so both slide within it.
constexpr std::string_view ICON = "ImgQuestion/ImgIcon";
constexpr std::string_view COVER = "ImgQuestion/ImgCover";

// A picture's name is the last part of its resource path: "pictures/cat" is "cat".
std::string_view PictureName(const Picture& picture) {
    // The result is a view into the picture's name, not a copy, so it must not outlive the
    // picture.
    std::string_view name = picture.name;
    std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Passes null through, as RectOf does, so that a lookup can be chained and tested once at its end.
GameObject* ObjectOf(const Component* c) {
    return c ? c->gameObject() : nullptr;
}

RectTransform* RectOf(GameObject* object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

// Members left out of this list keep their defaults: the copy has no sentences, no stars and
// _asksQuestions false until its own Start runs. Instance is not touched here; Awake sets it.
LearnAndPlayManager::LearnAndPlayManager(const LearnAndPlayManager& other)
    : Typed(other),
      textAssetSentences(other.textAssetSentences),
      panelTrophy(other.panelTrophy),
      panelQuestion(other.panelQuestion),
      panelAnswer(other.panelAnswer),
      rtTrophy(other.rtTrophy),
      btnHome(other.btnHome),
      btnMusic(other.btnMusic),
      imgStars(other.imgStars),
      spriteList(other.spriteList) {}

// The slot is given up here as well as in OnDestroy, so it does not depend on OnDestroy having
// run.
LearnAndPlayManager::~LearnAndPlayManager() {
    Instance.Release(this);
}

// The Field entries are the same members the copy constructor takes over, while State marks what
// is set at run time. A new content member belongs in both places.
void LearnAndPlayManager::Describe(Describer& d) {
    d.State("Instance", Instance);
    d.Field("textAssetSentences", textAssetSentences);
    d.Field("panelTrophy", panelTrophy);
    d.Field("panelQuestion", panelQuestion);
    d.Field("panelAnswer", panelAnswer);
    d.Field("rtTrophy", rtTrophy);
    d.Field("btnHome", btnHome);
    d.Field("btnMusic", btnMusic);
    d.Field("imgStars", imgStars);
    d.Field("spriteList", spriteList);
    d.State("_sentences", _sentences);
    d.State("_questionIndex", _questionIndex);
    d.State("_audioSource", _audioSource);
    d.State("_correctSentence", _correctSentence);
    d.State("_starCount", _starCount);
    d.State("_trophyInitialSize", _trophyInitialSize);
    d.Op("OnClickAnswer", this, &LearnAndPlayManager::OnClickAnswer);
    d.Op("OnClickHome", this, &LearnAndPlayManager::OnClickHome);
    d.Op("OnClickMusic", this, &LearnAndPlayManager::OnClickMusic);
}

void LearnAndPlayManager::CheckContent(std::vector<std::string>& problems) const {
    // A null parent is passed over because the "not set" checks below already report it; one
    // missing panel then gives one problem instead of several.
    auto need = [&problems](const GameObject* parent, std::string_view field,
                            std::string_view child) {
        if (parent && !parent->Find(child))
            problems.push_back(std::string(field) + ": no child \"" + std::string(child) + "\"");
    };
    if (!textAssetSentences) problems.push_back("textAssetSentences: not set");
    if (!panelTrophy) problems.push_back("panelTrophy: not set");
    if (!panelQuestion) problems.push_back("panelQuestion: not set");
    if (!panelAnswer) problems.push_back("panelAnswer: not set");
    if (!rtTrophy) problems.push_back("rtTrophy: not set");
    need(panelTrophy, "panelTrophy", "ImgTrophy");
    need(panelTrophy, "panelTrophy", "TmpTrophyCount");
    need(panelQuestion, "panelQuestion", ICON);
    need(panelQuestion, "panelQuestion", COVER);
    if (panelAnswer) {
        if (panelAnswer->childCount() != OPTION_COUNT)
            problems.push_back("panelAnswer: has " + std::to_string(panelAnswer->childCount()) +
                               " children, the quiz needs exactly 3 options");
        for (const auto& child : panelAnswer->children())
            if (!child->GetComponent<OptionScripts>() || !child->GetComponent<RectTransform>())
                problems.push_back("panelAnswer: child \"" + child->name() +
                                   "\" needs an OptionScripts and a RectTransform");
    }
    // Extra entries are accepted, since OnClickAnswer uses only the first three before ResetStars
    // begins again at index 0.
    if (imgStars.size() < STARS_FOR_TROPHY)
        problems.push_back("imgStars: has " + std::to_string(imgStars.size()) +
                           " entries, the quiz shows 3 stars");
    for (std::size_t i = 0; i < imgStars.size(); ++i)
        if (!imgStars[i]) problems.push_back("imgStars[" + std::to_string(i) + "]: not set");

    // The remaining checks read the text itself. A missing resource has been reported above, so
    // nothing is lost by stopping.
    if (!textAssetSentences) return;
    SentenceList::Parsed parsed = SentenceList::Parse(textAssetSentences->text);
    for (std::size_t line : parsed.emptyLines)
        problems.push_back(textAssetSentences->name + ": line " + std::to_string(line) +
                           " is empty");
    if (SentenceList::DistinctCount(parsed.sentences) < OPTION_COUNT)
        problems.push_back(textAssetSentences->name + ": fewer than 3 different sentences");
}

// A key word without a picture: the quiz logs "Sprite for ... NOT FOUND." and asks the
// question with an empty picture.
void LearnAndPlayManager::CheckContentWarnings(std::vector<std::string>& warnings) const {
    if (!textAssetSentences) return;
    for (const std::string& sentence : SentenceList::Parse(textAssetSentences->text).sentences) {
        std::string keyWord = GetLastWord(sentence);
        // This is the same exact, case-sensitive comparison NextQuestion makes, so a warning here
        // stands for a question that would be asked without a picture. If one of the two changes,
        // the other must follow.
        bool found = std::any_of(spriteList.begin(), spriteList.end(), [&](const PictureRef& p) {
            return p && PictureName(*p) == keyWord;
        });
        if (!found)
            warnings.push_back("spriteList: no picture named \"" + keyWord + "\" for \"" +
                               sentence + "\"");
    }
}

void LearnAndPlayManager::Awake() {
    // The options read this slot in their own Start, so it has to be filled by then.
    Instance.Set(this);
}

void LearnAndPlayManager::OnDestroy() {
    Instance.Release(this);
}

void LearnAndPlayManager::Start() {
    _audioSource = GetComponent<AudioSource>();
    if (_audioSource) _audioSource->volume = AudioManager::SoundVolume();

    if (textAssetSentences)
        _sentences = SentenceList::Read(textAssetSentences->text, textAssetSentences->name);

    // The size is recorded before NextQuestion below, because ResetPosition writes it back for
    // each question and ShowTrophy's flight changes it. Read any later, the stored value would
    // already have been replaced by the default one. The zero scale keeps the trophy from showing
    // while it is active.
    if (RectTransform* trophy = rtTrophy) {
        trophy->gameObject()->SetActive(true);
        trophy->gameObject()->transform().localScale = {};
        _trophyInitialSize = trophy->size();
    }

    // Entering the screen wins nothing: the count is shown as stored.
    ShowTrophyCount(PlayerPrefs::GetInt(GlobalConst::TROPHY_COUNT, 0));

    std::size_t distinct = SentenceList::DistinctCount(_sentences);
    // Counts different sentences rather than lines: a list of ten lines with only two distinct
    // texts could not fill three options with different answers.
    _asksQuestions = distinct >= OPTION_COUNT;
    if (!_asksQuestions)
        Log::Line(SourceName() + ": " + std::to_string(distinct) +
                  " different sentences, a question needs 3; no question is shown.");
    ShuffleSentences(_sentences);
    // Called even when no question can be asked, because its ResetPosition puts the panels into
    // their hidden starting state.
    NextQuestion();
}

void LearnAndPlayManager::Update() {
    if (Input::GetKeyDown(Key::A)) ShowTrophy();
}

std::string LearnAndPlayManager::SourceName() const {
    return textAssetSentences ? textAssetSentences->name : std::string("LearnAndPlayManager");
}

std::string LearnAndPlayManager::GetLastWord(std::string_view sentence) {
    std::size_t space = sentence.rfind(' ');
    std::string word(space == std::string_view::npos ? sentence : sentence.substr(space + 1));
    std::erase(word, '.');
    return word;
}

void LearnAndPlayManager::ShuffleSentences(std::vector<std::string>& sentences) {
    const auto n = static_cast<int32_t>(sentences.size());
    for (int32_t i = 0; i < n; ++i) {
        // The upper bound is exclusive, so r is a valid index. An empty list never gets here, and
        // drawing r equal to i leaves the entry where it is.
        int32_t r = Random::Range(0, n);
        std::swap(sentences[static_cast<std::size_t>(i)], sentences[static_cast<std::size_t>(r)]);
    }
}

std::vector<std::string> LearnAndPlayManager::WrongSentences(
    const std::vector<std::string>& sentences, const std::string& correct, std::size_t count) {
    // For the list a, b, c with b correct and count 2, the first pass picks a and the second,
    // skipping b and a, picks c. Only the previous pick is remembered, which is enough for two
    // wrong options; a third pass would return to a. With just a and b and a correct, the picks
    // are b and then "".
    std::vector<std::string> wrong;
    std::string previous;
    for (std::size_t k = 0; k < count; ++k) {
        auto it = std::find_if(sentences.begin(), sentences.end(),
                               [&](const std::string& s) { return s != correct && s != previous; });
        previous = it == sentences.end() ? std::string() : *it;
        wrong.push_back(previous);
    }
    return wrong;
}

void LearnAndPlayManager::NextQuestion() {
    if (!_asksQuestions) {
        ResetPosition();
        return;
    }
    // With five sentences the indexes 0 to 4 are asked in turn; at 5 the list is shuffled anew and
    // the walk starts over. Index 0 exists because _asksQuestions guarantees at least three
    // sentences.
    if (_questionIndex >= static_cast<int32_t>(_sentences.size())) {
        _questionIndex = 0;
        ShuffleSentences(_sentences);
    }
    // Comes before the new content is filled in, so the picture and sentences change while the
    // panel has zero scale and the options are off to the right.
    ResetPosition();

    const std::string sentence = _sentences[static_cast<std::size_t>(_questionIndex)];
    const std::string keyWord = GetLastWord(sentence);
    // The first picture with a matching name wins when several share it. Without a match it stays
    // null and is still passed on.
    PictureRef picture;
    for (const PictureRef& p : spriteList)
        if (p && PictureName(*p) == keyWord) {
            picture = p;
            break;
        }
    if (!picture) Log::Line("Sprite for " + keyWord + " NOT FOUND.");

    ++_questionIndex;
    // OnClickAnswer judges against this text, so it must be the same sentence that
    // SetAnswerSentence puts into one of the options.
    _correctSentence = sentence;
    SetQuestionSprite(picture);
    SetAnswerSentence(sentence);

    GameObject* cover = panelQuestion ? panelQuestion->Find(COVER) : nullptr;
    // The sequence lasts 1 + 0.25 + 1 + 0.5 = 2.75 seconds, and its completion starts the options.
    // Their tweens overlap, so each gets its own delay instead of being appended. The callback
    // uses this, hence the binding to the game object.
    Tweens::NewSequence()
        .SetDelay(1)
        .Append(Tweens::Scale(panelQuestion, 1, 0.25f).SetEase(Ease::OutBack))
        .AppendInterval(1)
        .Append(Tweens::MoveLocalY(cover, OFF_TOP, 0.5f).SetEase(Ease::InBack))
        .BindTo(gameObject())
        .OnComplete([this] {
            if (!panelAnswer) return;
            float delay = 0;
            for (const auto& option : panelAnswer->children()) {
                // Raised before use, so the first option waits 0.25 seconds after the cover has
                // gone and the third 0.75.
                delay += 0.25f;
                Tweens::AnchorPosX(RectOf(option.get()), OPTION_IN, 0.5f)
                    .SetEase(Ease::OutBack)
                    .SetDelay(delay);
            }
        });
}

void LearnAndPlayManager::ResetPosition() {
    if (RectTransform* trophy = rtTrophy) {
        // Take in any world move first, so that the anchored position set here holds.
        trophy->Sync();
        trophy->anchoredPosition = {};
        trophy->Sync();
        // Undoes the resizing from the trophy's last flight, which left it at the size of the
        // counter's picture.
        trophy->SetSize(_trophyInitialSize);
        trophy->gameObject()->SetActive(false);
    }
    if (panelQuestion) {
        panelQuestion->transform().localScale = {};
        // A duration of 0 makes this a plain jump to the resting place, as for the cover and the
        // options below. The panel can rest there already because its zero scale hides it.
        Tweens::MoveLocalY(panelQuestion, 0, 0);
        if (GameObject* cover = panelQuestion->Find(COVER)) Tweens::MoveLocalY(cover, 0, 0);
    }
    if (panelAnswer)
        for (const auto& option : panelAnswer->children())
            Tweens::AnchorPosX(RectOf(option.get()), OPTION_OUT, 0);
}

void LearnAndPlayManager::SetQuestionSprite(const PictureRef& picture) {
    GameObject* icon = panelQuestion ? panelQuestion->Find(ICON) : nullptr;
    // A null picture is assigned too; otherwise the picture of the question before would stay and
    // show a wrong answer.
    if (Image* image = icon ? icon->GetComponent<Image>() : nullptr) image->sprite = picture;
}

void LearnAndPlayManager::SetAnswerSentence(const std::string& sentence) {
    if (!panelAnswer) return;
    const std::size_t slot = static_cast<std::size_t>(Random::Range(0, OPTION_COUNT));
    // One wrong sentence is needed for each child but one, so three options take two. Without
    // children, max makes the count 0 instead of letting the unsigned subtraction wrap.
    std::vector<std::string> wrong = WrongSentences(
        _sentences, sentence, std::max<std::size_t>(panelAnswer->childCount(), 1) - 1);
    std::size_t nextWrong = 0;
    // With slot 1, child 0 gets wrong[0], child 1 the correct sentence and child 2 wrong[1]. The
    // wrong index advances even past a child without OptionScripts, so which sentence belongs to
    // which position does not depend on the components.
    for (std::size_t k = 0; k < panelAnswer->childCount(); ++k) {
        auto* option = panelAnswer->GetChild(k)->GetComponent<OptionScripts>();
        if (k == slot) {
            if (option) option->SetAnswer(sentence);
        } else {
            if (option) option->SetAnswer(wrong[nextWrong]);
            ++nextWrong;
        }
    }
}

void LearnAndPlayManager::OnClickAnswer(const std::string& sentence) {
    // The text decides, not the slot. A wrong press changes no state and leaves the options
    // enabled, so the player can try again on the same question.
    if (sentence != _correctSentence) {
        Log::Line("Wrong.");
        if (AudioManager::Instance) AudioManager::Instance->PlayWrong();
        return;
    }
    Log::Line("Correct.");
    if (AudioManager::Instance) AudioManager::Instance->PlayCorrect();
    // Disabling comes at once, because the options stay on screen for a while and a second press
    // would earn another star. SetAnswer enables them again for the next question.
    if (panelAnswer)
        for (const auto& child : panelAnswer->children())
            if (auto* option = child->GetComponent<OptionScripts>()) option->SetDisable();

    // The count before the increment is the index of the star to light: the first correct answer
    // lights imgStars[0], and the third lights imgStars[2] and raises the count to 3. A missing
    // star is skipped but still counted.
    if (_starCount >= 0 && static_cast<std::size_t>(_starCount) < imgStars.size())
        if (GameObject* star = ObjectOf(imgStars[static_cast<std::size_t>(_starCount)])) {
            star->transform().localScale = {};
            star->SetActive(true);
            Tweens::Scale(star, 1, 0.25f).SetEase(Ease::OutBack);
        }
    ++_starCount;
    // Just one branch runs, because ShowTrophy calls EndQuestion itself when it completes. Calling
    // both would start two waits for the next question.
    if (_starCount >= STARS_FOR_TROPHY)
        ShowTrophy();
    else
        EndQuestion();
}

void LearnAndPlayManager::EndQuestion() {
    Tweens::MoveLocalY(panelQuestion, OFF_TOP, 0.5f).SetEase(Ease::InBack).SetDelay(1.5f);
    if (panelAnswer) {
        float delay = 1.5f;
        for (const auto& option : panelAnswer->children()) {
            delay += 0.25f;
            Tweens::AnchorPosX(RectOf(option.get()), OPTION_OUT, 0.5f)
                .SetEase(Ease::InBack)
                .SetDelay(delay);
        }
    }
    // The wait counts from this moment and is not chained to the tweens above, so changing their
    // delays does not move the next question.
    StartCoroutine(IeNewQuestion());
}

Routine LearnAndPlayManager::IeNewQuestion() {
    co_await WaitForSeconds(2.5);
    NextQuestion();
}

void LearnAndPlayManager::ShowTrophy() {
    GameObject* trophy = ObjectOf(rtTrophy);
    if (trophy) {
        trophy->transform().localScale = {};
        trophy->SetActive(true);
    }
    // These values are used when panelTrophy or its "ImgTrophy" is missing: the trophy then keeps
    // its own size in flight.
    Vector3 landing;
    Vector2 landingSize = _trophyInitialSize;
    if (RectTransform* target = RectOf(panelTrophy ? panelTrophy->Find("ImgTrophy") : nullptr)) {
        // The landing place is a world position, which depends on the parents too, so the
        // ancestors are brought up to date before it is read. It is read once here and not again
        // when the flight starts.
        target->Sync(RectTransform::Chain::WithAncestors);
        landing = target->gameObject()->transform().position();
        landingSize = target->size();
    }
    // The stars clear only after the 2 second delay, leaving the third one time to be seen. Join
    // runs the resizing alongside the move, so the trophy reaches the counter at the size of its
    // picture.
    Tweens::NewSequence()
        .SetDelay(2)
        .AppendCallback([this] { ResetStars(); })
        .Append(Tweens::Scale(trophy, 1, 0.5f).SetEase(Ease::OutBack))
        .AppendInterval(1)
        .Append(Tweens::Move(trophy, landing, 0.5f).SetEase(Ease::InQuad))
        .Join(Tweens::Size(rtTrophy, landingSize, 0.5f).SetEase(Ease::InQuad))
        .BindTo(gameObject())
        .OnComplete([this] {
            if (GameObject* t = ObjectOf(rtTrophy)) t->SetActive(false);
            UpdateTrophyCount();
            // Left until the flight is over, at 4.0 seconds. With the 2.5 second wait in
            // IeNewQuestion, the next question starts 6.5 seconds after the third correct answer.
            EndQuestion();
        });
}

void LearnAndPlayManager::ResetStars() {
    // Both parts belong together: the count picks the next star to light, so it has to return to 0
    // when the stars are hidden.
    _starCount = 0;
    for (Image* star : imgStars)
        if (star) star->gameObject()->SetActive(false);
}

void LearnAndPlayManager::UpdateTrophyCount() {
    // The stored count is outside input: at the top of the range it stays there rather
    // than wrapping round to a negative count.
    const int32_t stored = PlayerPrefs::GetInt(GlobalConst::TROPHY_COUNT, 0);
    const int32_t count = stored == std::numeric_limits<int32_t>::max() ? stored : stored + 1;
    PlayerPrefs::SetInt(GlobalConst::TROPHY_COUNT, count);
    ShowTrophyCount(count);
}

// Writes the label only and stores nothing, which lets Start show the count without changing it.
void LearnAndPlayManager::ShowTrophyCount(int32_t count) {
    GameObject* label = panelTrophy ? panelTrophy->Find("TmpTrophyCount") : nullptr;
    if (auto* text = label ? label->GetComponent<RichTextLabel>() : nullptr)
        text->text = std::to_string(count);
}

void LearnAndPlayManager::PlaySound(const ClipRef& clip) {
    if (!_audioSource) return;
    _audioSource->SetClip(clip);
    if (clip) _audioSource->Play();
}

void LearnAndPlayManager::OnClickHome() {
    if (HomeButton* home = HomeButton::On(btnHome)) home->OnClickHome();
}

void LearnAndPlayManager::OnClickMusic() {
    if (MusicButton* music = MusicButton::On(btnMusic)) music->OnClickMusic();
}

}  // namespace pw
