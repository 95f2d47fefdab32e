/*
 * Connects one option's buttons to the quiz manager. SetAnswer stores the sentence and its voice
 * clip, and the click handlers later hand one or the other to the manager. The listeners and the
 * manager reference are set up in Start, whereas the sentence may arrive earlier, so SetAnswer
 * relies on neither of them.
 */
#include "learn_play/option_scripts.h"

#include "learn_play/learn_and_play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/rich_text_label.h"

namespace pw {

std::string OptionScripts::ClipPath(std::string_view sentence) {
    std::string path(CLIP_FOLDER);
    // Exactly one byte is cut, so the sentence has to end in a single-byte mark such as a full
    // stop. An empty sentence gives the bare folder.
    if (!sentence.empty()) path.append(sentence.substr(0, sentence.size() - 1));
    return path;
}

// The answer state is copied along with the content, so a copy of a filled option keeps its
// sentence, clip and disabled flag. It has no manager and no listeners until its own Start.
OptionScripts::OptionScripts(const OptionScripts& other)
    : Typed(other),
      tmpSentence(other.tmpSentence),
      btnPlaySound(other.btnPlaySound),
      _sentence(other._sentence),
      _audioClip(other._audioClip),
      _isDisable(other._isDisable) {}

void OptionScripts::Describe(Describer& d) {
    d.Field("tmpSentence", tmpSentence);
    d.Field("btnPlaySound", btnPlaySound);
    d.State("_button", _button);
    d.State("_sentence", _sentence);
    d.State("_audioClip", _audioClip);
    d.State("_learnAndPlayManager", _learnAndPlayManager);
    d.State("_isDisable", _isDisable);
    d.Op("SetAnswer", this, &OptionScripts::SetAnswer);
    d.Op("SetDisable", this, &OptionScripts::SetDisable);
    d.Op("OnClickAnswer", this, &OptionScripts::OnClickAnswer);
    d.Op("OnClickPlaySound", this, &OptionScripts::OnClickPlaySound);
}

void OptionScripts::Start() {
    // Relies on the manager's Awake having run; the slot is read only this once.
    _learnAndPlayManager = LearnAndPlayManager::Instance.get();
    // The listen button may sit on another object than the option, which the binding
    // to the option's lifetime covers.
    _button = GetComponent<Button>();
    if (_button) _button->AddListener(*this, [this] { OnClickAnswer(); });
    if (btnPlaySound) btnPlaySound->AddListener(*this, [this] { OnClickPlaySound(); });
}

void OptionScripts::SetAnswer(const std::string& sentence) {
    _sentence = sentence;
    _isDisable = false;
    if (tmpSentence) tmpSentence->text = sentence;
    // Assigned even when nothing is found, so the clip of the previous sentence cannot be played
    // for this one. The option can still be chosen as an answer.
    _audioClip = Resources::Clip(ClipPath(sentence));
    if (!_audioClip) Log::Line("Audio Clip for " + sentence + " Not Found.");
}

void OptionScripts::SetDisable() {
    _isDisable = true;
}

void OptionScripts::OnClickAnswer() {
    // The reference is tested at each click because the manager can go before the option does.
    if (LearnAndPlayManager* manager = _learnAndPlayManager.get(); manager && !_isDisable)
        manager->OnClickAnswer(_sentence);
}

void OptionScripts::OnClickPlaySound() {
    if (LearnAndPlayManager* manager = _learnAndPlayManager.get(); manager && !_isDisable)
        manager->PlaySound(_audioClip);
}

}  // namespace pw
