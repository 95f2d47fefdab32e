/*
 * Keeps one word label, two buttons and one audio source in step with the card group on show. A
 * found card enters through OnFoundNewTarget, which clears the old word and replaces
 * curShowingObj; SetWordAudio_ShowButton later fills the label and loads the clip that PlayAudio
 * plays. The label, buttons and audio source are tested before use, so a partly wired screen still
 * runs, and CheckContent reports the gaps.
 */
#include "ar/ar_scene_controller.h"

#include "ar/object_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/rich_text_label.h"
#include "shared/scenes.h"

namespace pw {

// The list is kept by hand: a new content field must be added here too, or copies hold its
// default, as curShowingObj holds null.
ARSceneController::ARSceneController(const ARSceneController& other)
    : Typed(other),
      pointStartOne(other.pointStartOne),
      pointStartTwo(other.pointStartTwo),
      pointDestination(other.pointDestination),
      wordSpelling(other.wordSpelling),
      butttonSpell(other.butttonSpell),
      buttonDelete(other.buttonDelete),
      audioSource(other.audioSource),
      targetFoundSound(other.targetFoundSound) {}

ARSceneController::~ARSceneController() {
    Instance.Release(this);
}

void ARSceneController::Describe(Describer& d) {
    d.State("Instance", Instance);
    d.Field("pointStartOne", pointStartOne);
    d.Field("pointStartTwo", pointStartTwo);
    d.Field("pointDestination", pointDestination);
    d.Field("wordSpelling", wordSpelling);
    // The Field names are the keys that content uses, so respelling this one would stop matching
    // scenes written with it.
    d.Field("butttonSpell", butttonSpell);
    d.Field("buttonDelete", buttonDelete);
    d.Field("audioSource", audioSource);
    d.Field("targetFoundSound", targetFoundSound);
    d.State("curShowingObj", curShowingObj);
    d.Op("ResetWord_HideButton", this, &ARSceneController::ResetWord_HideButton);
    d.Op("PlayAudio", this, &ARSceneController::PlayAudio);
    d.Op("DeleteModel", this, &ARSceneController::DeleteModel);
    d.Op("OnClickHome", this, &ARSceneController::OnClickHome);
    d.Op("PlayFoundTargetSound", this, &ARSceneController::PlayFoundTargetSound);
    d.Op("CloseParentalControlPanel", this, &ARSceneController::CloseParentalControlPanel);
}

void ARSceneController::CheckContent(std::vector<std::string>& problems) const {
    // Taking const void* lets one check serve every pointer type. It adds to the list instead of
    // stopping, so one pass names each unset field.
    auto need = [&problems](const void* value, const char* field) {
        if (!value) problems.push_back(std::string(field) + ": not set");
    };
    need(pointStartOne, "pointStartOne");
    need(pointStartTwo, "pointStartTwo");
    need(pointDestination, "pointDestination");
    need(wordSpelling, "wordSpelling");
    need(butttonSpell, "butttonSpell");
    need(buttonDelete, "buttonDelete");
    need(audioSource, "audioSource");
    need(targetFoundSound.get(), "targetFoundSound");
}

void ARSceneController::Awake() {
    Instance.Claim(this);
}

void ARSceneController::OnDestroy() {
    Instance.Release(this);
}

void ARSceneController::HideModels(GameObject* group) {
    // This test lets DeleteModel pass curShowingObj unchecked.
    if (!group) return;
    for (std::size_t i = 0; i < group->childCount(); ++i)
        if (auto* model = group->GetChild(i)->GetComponent<ObjectScript>()) model->HideModel();
}

void ARSceneController::OnFoundNewTarget(GameObject* group) {
    // The found sound replaces any spelling clip in the shared audio source. Hiding the spell
    // button next keeps it from playing that sound as a word.
    PlayFoundTargetSound();
    ResetWord_HideButton();
    // Groups are told apart by name, not address, so two with the same name count as one card.
    // Hiding must come before the assignment below, which drops the old group.
    if (curShowingObj && group && curShowingObj->name() != group->name()) HideModels(curShowingObj);
    curShowingObj = group;
}

void ARSceneController::SetWordAudio_ShowButton(const std::string& word, const ClipRef& clip) {
    if (wordSpelling) wordSpelling->text = word;
    if (butttonSpell) butttonSpell->SetActive(true);
    if (buttonDelete) buttonDelete->SetActive(true);
    if (audioSource) audioSource->SetClip(clip);
}

void ARSceneController::ResetWord_HideButton() {
    if (wordSpelling) wordSpelling->text = "";
    if (butttonSpell) butttonSpell->SetActive(false);
    if (buttonDelete) buttonDelete->SetActive(false);
}

void ARSceneController::PlayAudio() {
    if (audioSource) audioSource->Play();
}

// curShowingObj stays set, so a second call hides the same group again.
void ARSceneController::DeleteModel() {
    if (wordSpelling) wordSpelling->text = "";
    // Before any card was recognised there is no group: only the word and the buttons.
    HideModels(curShowingObj);
    if (buttonDelete) buttonDelete->SetActive(false);
    if (butttonSpell) butttonSpell->SetActive(false);
}

void ARSceneController::OnClickHome() {
    SceneManager::LoadScene(Scenes::MAIN_MENU);
}

void ARSceneController::PlayFoundTargetSound() {
    if (!audioSource) return;
    audioSource->SetClip(targetFoundSound);
    audioSource->Play();
}

}  // namespace pw
