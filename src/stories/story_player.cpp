/*
 * Turns button presses into a step number and lets the derived story run that step's row through
 * PlayStory. Start settles the voice source before any row can play a clip. Once a row sets the
 * song flag, Update follows the cue table every frame until the flag is cleared.
 */
#include "stories/story_player.h"

#include <algorithm>

#include "platform/anim/animated_element.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/res/resources.h"
#include "shared/lyric_pulse.h"
#include "shared/song_timeline.h"
#include "stories/story_script.h"

namespace pw {
void StoryPlayer::Awake() {
    // The switch is static and so shared by all elements; a disabled controller leaves it alone.
    if (enabled()) AnimatedElement::SetAutoMoveIn(false);
}

// With StoryAudio::Content neither branch runs and the source set by the template stays.
void StoryPlayer::Start() {
    if (shape().audio == StoryAudio::Added)
        audioSource = gameObject()->AddComponent<AudioSource>();
    else if (shape().audio == StoryAudio::OnObject)
        audioSource = GetComponent<AudioSource>();
    BeforeFirstStep();
    if (shape().start == StoryStart::FirstStep) Next();
}

void StoryPlayer::Update() {
    if (isSongPlaying) SongFrame();
}

void StoryPlayer::Next() {
    if (shape().previous == PreviousCounter::Kept) previousCounter = counter;
    counter = counter + 1;
    // With 4 steps, Next at step 4 makes the counter 5, cleans up and lands on 1, while a kept
    // previousCounter still holds 4.
    if (counter > shape().steps) {
        WrapCleanUp();
        counter = 1;
    }
    PlayStory();
}

void StoryPlayer::Previous() {
    if (shape().previous == PreviousCounter::Kept) previousCounter = counter;
    // Both 0 and 1 give 1, so Previous never leaves the range of rows.
    counter = counter - 1 > 1 ? counter - 1 : 1;
    PlayStory();
}

void StoryPlayer::Repeat() {
    // After going back from 3 to 2, previousCounter is 3. Copying makes it 2, so the repeat skips
    // the coming-back actions; without the copy they run again.
    if (shape().previous == PreviousCounter::Kept && shape().repeat == RepeatSetsPrevious::Yes)
        previousCounter = counter;
    PlayStory();
}

void StoryPlayer::PlayClip(std::string_view clipName) {
    if (!audioSource) return;
    // Loaded again on every step: the pack is the only store of clips.
    audioSource->SetClip(Resources::Clip(path + std::string(clipName)));
    audioSource->Play();
}

void StoryPlayer::StopAudio() {
    if (audioSource) audioSource->Stop();
}

void StoryPlayer::DisableBoxSizing() {
    if (std::vector<AnimatedElement*>* lyrics = songLyrics()) StopPulses(*lyrics);
}

void StoryPlayer::EnableCurrentBoxSizing(int32_t index) {
    if (std::vector<AnimatedElement*>* lyrics = songLyrics()) PulseOnly(*lyrics, index);
}

PlayerAction story::SongPlaying(bool on) {
    return {[on](StoryPlayer& s) { s.SetSongPlaying(on); }};
}

PlayerAction story::StopAudio() {
    return {[](StoryPlayer& s) { s.StopAudio(); }};
}

void StoryPlayer::MoveIn(const std::vector<AnimatedElement*>& elements, int32_t first,
                         int32_t last) {
    // Clamping first keeps the cast to an unsigned index valid; asking for 0 to 9 of four elements
    // stops after index 3.
    for (int32_t i = std::max(first, 0); i <= last && static_cast<std::size_t>(i) < elements.size();
         ++i)
        if (elements[i]) elements[i]->MoveIn();
}

void StoryPlayer::MoveOutEvery(const std::vector<AnimatedElement*>& elements) {
    for (AnimatedElement* e : elements)
        if (e) e->MoveOut();
}

void StoryPlayer::DescribeButtons(Describer& d) {
    d.Op("Next", this, &StoryPlayer::Next);
    d.Op("Previous", this, &StoryPlayer::Previous);
    d.Op("Repeat", this, &StoryPlayer::Repeat);
}

void StoryPlayer::SongFrame() {
    std::vector<AnimatedElement*>* lyrics = songLyrics();
    if (!audioSource || !lyrics) return;
    const int32_t t = PlayTenths(audioSource);
    // Clears the pulse left from an earlier pass before cues are applied, so a cue at 0 can still
    // start its own.
    if (t == 0) DisableBoxSizing();
    ApplyTimeline<LyricCue>(songCues(), t, [&](const LyricCue& cue, int32_t) {
        for (int32_t i : cue.in)
            if (i >= 0 && static_cast<std::size_t>(i) < lyrics->size() && (*lyrics)[i])
                (*lyrics)[i]->MoveIn();
        EnableCurrentBoxSizing(cue.pulse);
    });
}

}  // namespace pw
