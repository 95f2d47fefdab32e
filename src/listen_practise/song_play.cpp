/*
 * Recolours the labels of a song in step with its audio. Update calls ChangeColor, which hands the
 * source and TIMELINE to FollowTimeline; the callback then turns a row's change and item number
 * into a call of ChangeSingleLetterColor or ChangeColorText. Both find their label through
 * LabelOf, so absent entries are skipped in one place. Start has to fetch the audio source first,
 * as ChangeColor does nothing without it.
 */
#include "listen_practise/song_play.h"

#include <array>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/rich_text_label.h"
#include "shared/global_const.h"
#include "shared/scenes.h"
#include "shared/song_timeline.h"

namespace pw {
namespace {

// Which item changes, and to which colour; item k of a row changes at its k-th time.
enum class Change { LetterGreen, WordGreen, LetterBlue, WordBlue };

// Tenths of a second of the play position, item 0 first.
const std::array<TimelineRow<Change>, 4> TIMELINE{{
    {Change::LetterGreen, {159, 164, 172, 174, 176, 184, 189, 200, 206, 210, 214, 217, 219,
                           220, 223, 229, 235, 241, 249, 261, 263, 267, 281, 289, 300, 306}},
    {Change::WordGreen, {310, 320, 325, 331, 335, 340, 350, 360, 370, 380, 385}},
    {Change::LetterBlue, {470, 475, 483, 485, 487, 495, 500, 511, 517, 521, 525, 528, 530,
                          531, 534, 540, 546, 552, 560, 572, 574, 578, 582, 590, 601, 607}},
    {Change::WordBlue, {620, 628, 635, 640, 644, 650, 655, 668, 685, 688, 692}},
}};

// The index is tested for being negative before it is cast, since a negative number cast to size_t
// would become a huge one. Null also comes back for an entry that has no RichTextLabel.
RichTextLabel* LabelOf(const std::vector<GameObject*>& entries, int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size() || !entries[index])
        return nullptr;
    return entries[index]->GetComponent<RichTextLabel>();
}

}  // namespace

void SongPlay::Describe(Describer& d) {
    d.State("_audioSource", _audioSource);
    d.Field("alphabets", alphabets);
    d.State("_time", _time);
    d.Op("OnClickHome", this, &SongPlay::OnClickHome);
    d.Op("OnClickBack", this, &SongPlay::OnClickBack);
}

void SongPlay::Start() {
    _audioSource = GetComponent<AudioSource>();
}

void SongPlay::ChangeColor() {
    if (!_audioSource) return;
    // The item is the time's place in its row: 172 is the third time of LetterGreen, so at 17.2
    // seconds item 2, the letter C, turns green. _time keeps the position FollowTimeline returns.
    _time = FollowTimeline<Change>(_audioSource, TIMELINE, [this](Change change, int32_t item) {
        switch (change) {
            case Change::LetterGreen:
                return ChangeSingleLetterColor(item, 1);
            case Change::LetterBlue:
                return ChangeSingleLetterColor(item, 2);
            case Change::WordGreen:
                return ChangeColorText(item, GREEN);
            case Change::WordBlue:
                return ChangeColorText(item, BLUE);
        }
    });
}

void SongPlay::ChangeSingleLetterColor(int32_t position, int32_t whichColor) {
    // LabelOf alone would accept 26, which is the line of words, so this bound keeps the letter
    // path off that entry.
    if (position < 0 || position >= LETTERS) return;
    RichTextLabel* label = LabelOf(alphabets, position);
    if (!label) return;
    if (whichColor == 1) label->faceColor = GREEN;
    if (whichColor == 2) label->faceColor = BLUE;
}

void SongPlay::ChangeColorText(int32_t index, Color color) {
    RichTextLabel* label = LabelOf(alphabets, WORDS_ENTRY);
    if (!label) return;
    TextLayout& layout = label->textInfo();
    // The layout may hold fewer words than the timeline has times, so the index is checked against
    // the layout and not against WORDS.
    if (index < 0 || static_cast<std::size_t>(index) >= layout.words.size()) return;
    const WordInfo& word = layout.words[index];
    // lastGlyph is included: a word with glyphs 3 to 5 has three glyphs coloured. `layout` is a
    // reference, so the colours go into the label's own layout.
    for (int g = word.firstGlyph; g <= word.lastGlyph; ++g)
        layout.glyphs[g].colors.fill(color);
    // Called once after the loop, when the whole word has its new colour.
    label->UpdateVertexData();
}

void SongPlay::OnClickHome() {
    SceneManager::LoadScene(Scenes::MAIN_MENU);
}

void SongPlay::OnClickBack() {
    // The song has no stored unit of its own to return to, so unit 1 is written here. OnClickHome
    // leaves SHOW_UNIT as it is.
    PlayerPrefs::SetInt(GlobalConst::SHOW_UNIT, 1);
    SceneManager::LoadScene(Scenes::LISTEN_PRACTISE);
}

}  // namespace pw
