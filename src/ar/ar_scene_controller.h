// The AR flashcards screen's controller ("ARScene"): the word label, the spell and
// delete buttons, the found sound, and which card's models are on show.
//
// Cards (target_script.h) tell it when they are recognised, with their model group;
// recognising another card hides the models of the one on show before, recognising the
// same card again hides nothing. A tapped parked model (object_script.h) shows its word
// and the two buttons and readies its spelling clip, which the spell button plays.
// Delete clears the word, hides the current card's models and both buttons; before any
// card was recognised there is no current group, and it only clears and hides.
//
// Fields, in order: Instance (static), pointStartOne, pointStartTwo, pointDestination,
// wordSpelling, butttonSpell, buttonDelete, audioSource, targetFoundSound, curShowingObj.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/per_runtime.h"

namespace pw {

class AudioSource;
class RichTextLabel;

class ARSceneController final : public Typed<ARSceneController, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "ARSceneController";

    // The live controller: set on creation unless a live one is registered.
    static inline InstanceSlot<ARSceneController> Instance;  // per runtime; null once it has gone

    GameObject* pointStartOne = nullptr;
    GameObject* pointStartTwo = nullptr;
    GameObject* pointDestination = nullptr;
    RichTextLabel* wordSpelling = nullptr;
    GameObject* butttonSpell = nullptr;
    GameObject* buttonDelete = nullptr;
    AudioSource* audioSource = nullptr;
    ClipRef targetFoundSound;
    GameObject* curShowingObj = nullptr;

    ARSceneController() = default;
    // A copy takes the content, not the card on show.
    ARSceneController(const ARSceneController& other);
    ~ARSceneController() override;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Awake() override;
    void OnDestroy() override;

    void OnFoundNewTarget(GameObject* group);
    void SetWordAudio_ShowButton(const std::string& word, const ClipRef& clip);
    void ResetWord_HideButton();
    void PlayAudio();
    void DeleteModel();
    void OnClickHome();
    void PlayFoundTargetSound();
    // For a parental panel's close control; it does nothing.
    void CloseParentalControlPanel() {}

  private:
    // HideModel on the ObjectScript of every child of `group`, in child order.
    static void HideModels(GameObject* group);
};

}  // namespace pw
