/*
 * Runs a dialogue as a small state machine over one script line at a time. Start picks the script,
 * voices and layout; Update turns a tap into a bubble change chosen by the line's marker; then a
 * coroutine types the line and moves _dialogIndex on. In the picture lesson ShowPicture runs first
 * and hands over to Typing. _isTyping spans that whole chain and keeps a second tap from starting
 * another one.
 */
#include "listen_practise/dialogue_manager.h"

#include <limits>

#include "platform/anim/animated_element.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_control.h"
#include "shared/change_scene.h"
#include "shared/global_const.h"
#include "shared/scenes.h"

namespace pw {

namespace {

constexpr double PAUSE = 0.5;  // before a line's voice, and each half of a picture change

// Compares the squared length, so the limit of 1e-10 means a length of about 0.00001; a scale that
// an animation left almost at zero still counts as zero.
bool IsZero(const Vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f;
}

}  // namespace

std::vector<std::string> DialogueManager::SplitScript(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Runs one step past the last character so that the final piece is added without a closing
    // line feed. "a\nb" gives two lines, "a\n" gives "a" and an empty line, and an empty text
    // gives one empty line.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

void DialogueManager::Describe(Describer& d) {
    d.Field("lessonData", lessonData);
    d.Field("title", title);
    d.Field("imgBoy", imgBoy);
    d.Field("imgGirl", imgGirl);
    d.Field("imgTeacher", imgTeacher);
    d.Field("imgPicture", imgPicture);
    d.Field("leftTextBox", leftTextBox);
    d.Field("rightTextBox", rightTextBox);
    d.Field("curLesson", curLesson);
    d.Field("typeDelay", typeDelay);
    d.State("_textArray", _textArray);
    d.State("_voiceArray", _voiceArray);
    d.State("_curTextBox", _curTextBox);
    d.State("_dialogIndex", _dialogIndex);
    d.State("_audioSource", _audioSource);
    d.State("_sprites", _sprites);
    d.State("_isTyping", _isTyping);
    d.State("_isInit", _isInit);
    d.Op("OnClickBack", this, &DialogueManager::OnClickBack);
}

void DialogueManager::CheckContent(std::vector<std::string>& problems) const {
    if (!lessonData || lessonData->lessons.size() < 4)
        problems.push_back("lessonData: needs the four dialogues");
    if (!title) problems.push_back("title: not set");
    if (!imgBoy || !imgGirl || !imgTeacher)
        problems.push_back("imgBoy, imgGirl, imgTeacher: not set");
    // InitLesson and ShowPicture set the sprite on this Image, while the sliding is done by the
    // AnimatedElement beside it.
    if (!imgPicture || !imgPicture->gameObject()->GetComponent<Image>())
        problems.push_back("imgPicture: needs an AnimatedElement with an Image");
    // Move animates the label's parent, not the label, so a bubble without an animated parent
    // would never slide.
    for (auto [box, field] :
         {std::pair{leftTextBox, "leftTextBox"}, std::pair{rightTextBox, "rightTextBox"}})
        if (!box || !box->gameObject()->parent() ||
            !box->gameObject()->parent()->GetComponent<AnimatedElement>())
            problems.push_back(std::string(field) + ": its parent must be an AnimatedElement");
    if (typeDelay <= 0) problems.push_back("typeDelay: must be above 0");
}

void DialogueManager::Start() {
    // The stored lesson is outside input: below the lowest lesson that fits it reads as
    // no entry rather than wrapping round.
    const int32_t stored = PlayerPrefs::GetInt(GlobalConst::LESSON_NUMBER);
    constexpr int32_t LOWEST = std::numeric_limits<int32_t>::min();
    // Stored lesson 3 becomes entry 0 and lesson 6 entry 3. The guard matters because signed
    // overflow is undefined in C++.
    curLesson = stored < LOWEST + 3 ? LOWEST : stored - 3;
    if (lessonData && curLesson >= 0 &&
        static_cast<std::size_t>(curLesson) < lessonData->lessons.size()) {
        const Lesson& lesson = lessonData->lessons[static_cast<std::size_t>(curLesson)];
        if (lesson.textAsset) _textArray = SplitScript(lesson.textAsset->text);
        _voiceArray = lesson.audioClips;
    }
    _dialogIndex = 0;
    _audioSource = GetComponent<AudioSource>();
    _isInit = false;
    // Must follow the assignment of curLesson, which selects the layout.
    InitLesson();
}

void DialogueManager::InitLesson() {
    const auto show = [](GameObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    const auto setTitle = [this](const char* text) {
        if (title) title->text = text;
    };
    switch (curLesson) {
        case 0:
            setTitle("Lesson 3");
            show(imgBoy, true);
            show(imgGirl, true);
            show(imgTeacher, false);
            break;
        case 1:
            setTitle("Lesson 4");
            show(imgTeacher, true);
            show(imgBoy, false);
            show(imgGirl, false);
            if (lessonData && lessonData->lessons.size() > 1)
                _sprites = lessonData->lessons[1].sprites;
            // The first picture is in place before any tap; with no pictures the image gets an
            // empty reference.
            if (Image* image =
                    imgPicture ? imgPicture->gameObject()->GetComponent<Image>() : nullptr)
                image->sprite = _sprites.empty() ? PictureRef{} : _sprites[0];
            break;
        case 2:
        case 3:
            setTitle(curLesson == 2 ? "Lesson 5" : "Lesson 6");
            show(imgTeacher, true);
            show(imgBoy, true);
            show(imgGirl, true);
            if (imgBoy) {
                // The boy stands mirrored on the right, facing the teacher.
                Transform& t = imgBoy->transform();
                // Only x and z are replaced, so the height set in the content is kept; the
                // negative x scale does the mirroring.
                t.localPosition = {200, t.localPosition.y, 0};
                t.localScale = {-1, 1, 0};
            }
            break;
        default:
            break;
    }
}

bool DialogueManager::Tapped() const {
    // A press on a control laid over the screen (the record button) is that control's.
    if (Input::GetKeyDown(Key::Space)) return true;
    if (Input::GetMouseButtonDown(0) && !PressOnOverlay(Input::MousePosition())) return true;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        // Only the Began phase counts, so a finger held down gives one tap and not one in each
        // frame.
        if (touch.phase == TouchPhase::Began && !PressOnOverlay(touch.position)) return true;
    }
    return false;
}

void DialogueManager::Update() {
    if (!Tapped()) return;
    if (_dialogIndex < 0 || static_cast<std::size_t>(_dialogIndex) >= _textArray.size()) return;
    const std::string& line = _textArray[static_cast<std::size_t>(_dialogIndex)];
    // An empty line has no marker and leaves the bubbles as they are.
    const char marker = line.empty() ? '\0' : line[0];
    // The rule runs before typing because it sets _curTextBox, which Typing clears and fills. A
    // tap during typing only applies the same line's rule again, since the index has not moved
    // yet.
    if (!ApplyBubbleRule(marker)) return;
    if (!_isTyping) StartCoroutine(Typing(line));
}

// The end marker is tested before the lesson, so it works the same in every layout. False means
// that End or PictureLine has taken over and Update must not start Typing.
bool DialogueManager::ApplyBubbleRule(char marker) {
    if (marker == ' ') {
        End();
        return false;
    }
    switch (curLesson) {
        case 0:
            if (marker == 'b' || marker == 't') {
                _curTextBox = leftTextBox;
                Move(Bubble::Left, true);
                Move(Bubble::Right, false);
            } else if (marker == 'g') {
                _curTextBox = rightTextBox;
                Move(Bubble::Right, true);
                Move(Bubble::Left, false);
            }
            return true;
        case 1:
            if (marker == 't') {
                PictureLine();
                return false;
            }
            return true;
        case 2:
        case 3:
            // Here a student's line leaves the teacher's bubble on screen, so question and answer
            // can stand together; the teacher's next line sends the right one out. With "g" the
            // right box is chosen without moving it in lesson 5, and in lesson 6 the current box
            // stays.
            if (marker == 'b') {
                _curTextBox = rightTextBox;
                Move(Bubble::Right, true);
            } else if (marker == 'g' && curLesson == 2) {
                _curTextBox = rightTextBox;
            } else if (marker == 't') {
                _curTextBox = leftTextBox;
                Move(Bubble::Left, true);
                Move(Bubble::Right, false);
            }
            return true;
        default:
            if (marker == 't') {
                _curTextBox = leftTextBox;
                Move(Bubble::Left, true);
                Move(Bubble::Right, false);
            }
            return true;
    }
}

void DialogueManager::PictureLine() {
    // ShowPicture sets _isTyping at its start, so taps during the slide are dropped here as well
    // as those during typing.
    if (_isTyping) return;
    _curTextBox = leftTextBox;
    // The teacher's bubble slides in for the first line only and then stays; later lines just
    // replace its text.
    if (!_isInit) {
        Move(Bubble::Left, true);
        _isInit = true;
    }
    if (leftTextBox) leftTextBox->text.clear();
    StartCoroutine(ShowPicture());
}

void DialogueManager::End() {
    if (_curTextBox) Move(_curTextBox == leftTextBox ? Bubble::Left : Bubble::Right, false);
    // In these lessons the left bubble may still be showing while the right one is current, so it
    // is sent out too.
    if (curLesson == 2 || curLesson == 3) Move(Bubble::Left, false);
    PlayerPrefs::SetInt(GlobalConst::SHOW_UNIT, 1);
    StartCoroutine(ChangeScene(std::string(Scenes::LISTEN_PRACTISE)));
}

void DialogueManager::Move(Bubble bubble, bool in) {
    Label* box = bubble == Bubble::Left ? leftTextBox : rightTextBox;
    GameObject* parent = box ? box->gameObject()->parent() : nullptr;
    auto* element = parent ? parent->GetComponent<AnimatedElement>() : nullptr;
    if (!element) return;
    in ? element->MoveIn() : element->MoveOut();
}

void DialogueManager::OnClickBack() {
    PlayerPrefs::SetInt(GlobalConst::SHOW_UNIT, 1);
    StartCoroutine(ChangeScene(std::string(Scenes::LISTEN_PRACTISE)));
}

Routine DialogueManager::ShowPicture() {
    _isTyping = true;
    // A picture scaled to zero is not showing, so there is nothing to slide out.
    if (imgPicture && !IsZero(imgPicture->gameObject()->transform().localScale))
        imgPicture->MoveOut();
    co_await WaitForSeconds(PAUSE);
    // A line without a picture skips the slide in, but its text is still typed after both pauses.
    if (imgPicture && _dialogIndex >= 0 &&
        static_cast<std::size_t>(_dialogIndex) < _sprites.size()) {
        if (auto* image = imgPicture->gameObject()->GetComponent<Image>())
            image->sprite = _sprites[static_cast<std::size_t>(_dialogIndex)];
        imgPicture->MoveIn();
    }
    co_await WaitForSeconds(PAUSE);
    // _isTyping stays true across this handover; Typing clears it. With its own pause, the voice
    // starts about 1.5 seconds after the tap.
    StartCoroutine(Typing(_textArray[static_cast<std::size_t>(_dialogIndex)]));
}

// The line is taken by value because the coroutine outlives the call that started it and needs its
// own copy across the waits.
Routine DialogueManager::Typing(std::string str) {
    _isTyping = true;
    if (_curTextBox) _curTextBox->text.clear();
    co_await WaitForSeconds(PAUSE);
    const auto index = static_cast<std::size_t>(_dialogIndex);
    if (_audioSource && index < _voiceArray.size() && _voiceArray[index]) {
        _audioSource->SetClip(_voiceArray[index]);
        _audioSource->Play();
    }
    // A line shorter than marker and separator types nothing.
    const std::string text = str.size() > 2 ? str.substr(2) : std::string();
    // The wait follows each character, so 40 characters at a delay of 0.05 take about two seconds.
    // Nothing waits for the voice to finish.
    for (char c : text) {
        if (_curTextBox) _curTextBox->text += c;
        co_await WaitForSeconds(typeDelay);
    }
    // No wait lies between these two steps, so a tap never sees typing ended with the old index.
    _isTyping = false;
    ++_dialogIndex;
}

// Not a coroutine itself: it passes on the routine that ChangeSceneSteps returns, for the caller
// to start.
Routine DialogueManager::ChangeScene(std::string sceneName) {
    return ChangeSceneSteps(*gameObject(), std::move(sceneName), PAUSE);
}

}  // namespace pw
