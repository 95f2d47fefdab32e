// One answer option of the Learn & Play quiz: shows a sentence, speaks it on its
// listen button, and reports a press of the option itself to the quiz manager.
//
// The manager fills every option for every question (SetAnswer, possibly before the
// option's own Start has run) and disables them all after a correct answer; a
// disabled option ignores both its buttons until the next SetAnswer.
//
// Fields, in order: tmpSentence, btnPlaySound, _button, _sentence, _audioClip,
// _learnAndPlayManager, _isDisable.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/component_ref.h"

namespace pw {

class Button;
class RichTextLabel;
class LearnAndPlayManager;

class OptionScripts final : public Typed<OptionScripts, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "OptionScripts";
    // Where a sentence's voice lives: this folder plus the sentence without its last
    // character (whatever that is: "Is it a cat?" speaks "learn_and_play/Is it a cat").
    static constexpr std::string_view CLIP_FOLDER = "learn_and_play/";
    static std::string ClipPath(std::string_view sentence);

    RichTextLabel* tmpSentence = nullptr;
    Button* btnPlaySound = nullptr;

    OptionScripts() = default;
    // A copy takes the content's references; what Start finds and binds is its own.
    OptionScripts(const OptionScripts& other);

    void Describe(Describer& d) override;

    void Start() override;

    void SetAnswer(const std::string& sentence);
    void SetDisable();
    void OnClickAnswer();
    void OnClickPlaySound();

    const std::string& sentence() const { return _sentence; }
    bool isDisable() const { return _isDisable; }

  private:
    Button* _button = nullptr;
    std::string _sentence;
    ClipRef _audioClip;
    Ref<LearnAndPlayManager> _learnAndPlayManager;  // null once the manager has gone
    bool _isDisable = false;
};

}  // namespace pw
