// The story player: what every picture story shares. A story is a template whose root
// carries its own controller (one class per story, see story_script.h for how a story
// writes its step table); the controller derives from this player, which keeps the
// step counter and the previous counter, the audio source and the song flag, and runs
// Next, Previous and Repeat with their bounds:
//
//   from              Next                         Previous          Repeat
//   before step 1     step 1                       step 1            nothing
//   step k < N        step k + 1                   step max(k-1, 1)  step k again
//   step N            wrap clean-up, then step 1   step N - 1        step N again
//
// Each operation first copies the counter into the previous counter (Repeat too, unless
// the story says otherwise), so a row's coming-back actions run exactly when the pupil
// came back from the following step: previous counter > step. Stories without a
// previous counter never run them.
//
// A row's clip is loaded afresh from the story's folder every time (no cache) and
// replaces whatever the source played; a missing clip, or a resource that is no audio
// clip, leaves the source without one, and the rest of the row still runs. A row
// without a clip leaves the source alone, so the clip before it plays on.
//
// Song at the end: while isSongPlaying, every frame reads the play position in tenths
// (halves to even) and looks it up in the story's cue table: at 0 no lyric pulses; at
// a cue its lyrics move in and its lyric becomes the only one that pulses.
//
// The controller switches the animated elements' automatic move-in off when it is
// created, so an element comes into view only when a step moves it in. Stories report
// nothing and write no log line; a row naming something the content lacks skips it
// (the content checker reports it, see Story::CheckContent).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "shared/song_timeline.h"

namespace pw {

class AnimatedElement;

// Where a story's voice source comes from.
enum class StoryAudio {
    Added,     // a new source with default settings, added to the story's object on start
    OnObject,  // the source already on the story's object
    Content,   // the field the template sets
};

// What a story shows when it starts.
enum class StoryStart { FirstStep, Nothing };

// Whether a story keeps a previous counter at all.
enum class PreviousCounter { Kept, None };

// Whether Repeat copies the counter into the previous counter.
enum class RepeatSetsPrevious { Yes, No };

// What sets one story's player apart: its steps, its source, its start, its counters.
struct StoryShape {
    int32_t steps = 0;
    StoryAudio audio = StoryAudio::Added;
    StoryStart start = StoryStart::FirstStep;
    PreviousCounter previous = PreviousCounter::Kept;
    RepeatSetsPrevious repeat = RepeatSetsPrevious::Yes;
};

class StoryPlayer : public Behaviour {
  public:
    void Awake() override;
    void Start() override;
    void Update() override;

    void Next();
    void Previous();
    void Repeat();

    int32_t step() const { return counter; }
    int32_t previousStep() const { return previousCounter; }
    int32_t stepCount() const { return shape().steps; }
    bool songPlaying() const { return isSongPlaying; }
    AudioSource* voice() const { return audioSource; }
    const std::string& folder() const { return path; }

    // The voice source: content in some stories (their template sets it), added or
    // taken from the story's object on start in the others.
    AudioSource* audioSource = nullptr;

    // Building blocks of rows and of stories' own operations.
    // Plays folder + `clipName` from its start on the voice source.
    void PlayClip(std::string_view clipName);
    void StopAudio();
    void SetSongPlaying(bool on) { isSongPlaying = on; }
    // Pulsing among the song's lyrics: none, or exactly the one at `index`. A lyric
    // without a pulse, or an index outside the lyrics, is skipped.
    void DisableBoxSizing();
    void EnableCurrentBoxSizing(int32_t index);

  protected:
    explicit StoryPlayer(std::string_view folder) : path(folder) {}
    StoryPlayer(const StoryPlayer&) = default;

    // Runs the row the counter names; nothing for a counter outside 1 to N.
    virtual void PlayStory() = 0;
    virtual const StoryShape& shape() const = 0;
    virtual void WrapCleanUp() {}
    // Runs on start before the first step (a story's ambience).
    virtual void BeforeFirstStep() {}
    // The song's lyrics and cues; none for a story without a song.
    virtual std::vector<AnimatedElement*>* songLyrics() { return nullptr; }
    virtual std::span<const TimelineRow<LyricCue>> songCues() const { return {}; }

    // Moves for stories' own operations: elements [first] to [last] of `elements`, or
    // every one in array order; what the content lacks is skipped.
    static void MoveIn(const std::vector<AnimatedElement*>& elements, int32_t first, int32_t last);
    static void MoveOutEvery(const std::vector<AnimatedElement*>& elements);

    // Next, Previous and Repeat for a story's field table.
    void DescribeButtons(Describer& d);

    int32_t counter = 0;
    int32_t previousCounter = 0;
    bool isSongPlaying = false;
    std::string path;  // the folder of the story's clips, ending in "/"

  private:
    void SongFrame();
};

}  // namespace pw
