// The teacher-and-students dialogue ("Dialogue"): a scripted conversation of a teacher,
// a boy and a girl, one line per tap (space key, primary pointer or any new touch).
// Each line is typed character by character into the current bubble while its voice
// plays; in lesson 4 the teacher speaks alone and a picture slides out and in before
// each line. The dialogue is that of the stored lesson (3 to 6); the end marker and the
// back button return to the lesson menu through the fading scene change, half a second
// later.
//
// Script format: split at line feeds only, nothing trimmed (a carriage return stays the
// last character of its line). A line's first character names the speaker ("b" boy,
// "g" girl, "t" teacher), the second is a separator, the rest is typed. A line that
// begins with a space ends the dialogue. Voice i and picture i belong to line i.
//
// Content that breaks the script's expectations stays quiet: a lesson outside 3 to 6
// shows the screen as laid out and taps do nothing; a line shorter than two characters
// types nothing; a line without a voice plays none; lesson 4 without pictures shows
// none.
//
// Fields, in order: lessonData, title, imgBoy, imgGirl, imgTeacher, imgPicture,
// leftTextBox, rightTextBox, curLesson, typeDelay, _textArray, _voiceArray,
// _curTextBox, _dialogIndex, _audioSource, _sprites, _isTyping, _isInit.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listen_practise/lesson_data.h"
#include "platform/core/behaviour.h"
#include "platform/core/routine.h"

namespace pw {

class AnimatedElement;
class AudioSource;
class Label;

class DialogueManager final : public Typed<DialogueManager, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "DialogueManager";

    std::shared_ptr<const LessonData> lessonData;
    Label* title = nullptr;
    GameObject* imgBoy = nullptr;
    GameObject* imgGirl = nullptr;
    GameObject* imgTeacher = nullptr;
    AnimatedElement* imgPicture = nullptr;
    Label* leftTextBox = nullptr;
    Label* rightTextBox = nullptr;
    int32_t curLesson = 0;
    float typeDelay = 0;

    static std::vector<std::string> SplitScript(std::string_view text);

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Start() override;
    void Update() override;

    void OnClickBack();

    int32_t dialogIndex() const { return _dialogIndex; }
    bool isTyping() const { return _isTyping; }
    Label* curTextBox() const { return _curTextBox; }

  private:
    enum class Bubble { Left, Right };

    bool Tapped() const;
    void InitLesson();
    // Returns whether the marker leaves step 4 (start the line's typing) to the caller.
    bool ApplyBubbleRule(char marker);
    void PictureLine();
    void End();
    void Move(Bubble bubble, bool in);
    Routine ShowPicture();
    Routine Typing(std::string str);
    Routine ChangeScene(std::string sceneName);

    std::vector<std::string> _textArray;
    std::vector<ClipRef> _voiceArray;
    Label* _curTextBox = nullptr;
    int32_t _dialogIndex = 0;
    AudioSource* _audioSource = nullptr;
    std::vector<PictureRef> _sprites;
    bool _isTyping = false;
    bool _isInit = false;
};

}  // namespace pw
