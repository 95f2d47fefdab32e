// The picture dictionary screen: a grid of letter buttons (canvasLetter) and, for the
// letter chosen, a scrolling list of its words (canvasPlay), one row per word with its
// picture and its letters in tiles. Rows speak and highlight themselves
// (pictionary_item.h); this behaviour builds them and switches the two views.
//
// Each row is a copy of `entry` made under `content` and named after its word; its
// children are the template's own children, then a copy of `entryImage` named
// "EntryImage" (its "ImgIcon" image shows the word's picture), then one copy of
// `entryText` per character of the word, at scale 0.9 x 0.9 x 1, whose "TmpText" label
// shows the character. A copy keeps its template's name, so the tile template must be
// named neither "EntryImage" nor "EntryText" (the highlight skips those); the content
// check says so. Every second row of a letter aligns its children middle-right, so the
// rows alternate sides down the list.
//
// Choosing a letter rebuilds the list from scratch. The old rows are hidden at once
// and destroyed at the end of the frame, so no frame lays out both lists.
//
// Fields, in order: Instance (static), isPlaying, canvasLetter, canvasPlay, panelLetter,
// content, entry, entryImage, entryText, tmpChar, pictionries, _alphabet, _audioSource.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pictionary/pictionary.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/per_runtime.h"

namespace pw {

class AudioSource;
class RichTextLabel;

class PictionaryManager final : public Typed<PictionaryManager, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "PictionaryManager";
    // The name of the row template, the one child of `content` a rebuild keeps.
    static constexpr std::string_view ENTRY_NAME = "Entry";
    static constexpr std::string_view PICTURE_NAME = "EntryImage";
    static constexpr std::string_view TILE_TEMPLATE_NAME = "EntryText";

    // The live manager; the rows reach isPlaying through it.
    static inline InstanceSlot<PictionaryManager> Instance;  // per runtime; null once it has gone

    bool isPlaying = false;
    GameObject* canvasLetter = nullptr;
    GameObject* canvasPlay = nullptr;
    GameObject* panelLetter = nullptr;
    GameObject* content = nullptr;
    GameObject* entry = nullptr;
    GameObject* entryImage = nullptr;
    GameObject* entryText = nullptr;
    RichTextLabel* tmpChar = nullptr;
    std::vector<Pictionary> pictionries;

    PictionaryManager() = default;
    // A copy takes the content; the letter and the audio source are its own.
    PictionaryManager(const PictionaryManager& other);
    ~PictionaryManager() override;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;
    void CheckContentWarnings(std::vector<std::string>& warnings) const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Bound on start to every letter button, with the button's name.
    void OnClickAlphabet(const std::string& alphabet);
    // Ignored while a word is being spoken.
    void OnClickBackToLetters();
    // To the main menu at once; works while a word is being spoken too.
    void OnClickBack();
    // Plays `clip` from the start on the manager's own source; for content controls,
    // which name the clip by its resource path (the operation "PlaySound").
    void PlaySound(const ClipRef& clip);
    void PlaySoundAt(const std::string& path);
    // Builds the rows of the chosen letter.
    void InstantPictionaryItems();

    const std::string& alphabet() const { return _alphabet; }

  private:
    void ShowLetters();
    void ShowWords();

    std::string _alphabet = "A";
    AudioSource* _audioSource = nullptr;
};

}  // namespace pw
