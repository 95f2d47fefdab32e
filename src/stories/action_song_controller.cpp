/*
 * Drives the lyric boxes from the play position of the audio source on the same object. Update
 * converts that position to tenths and hands it to ApplyTimeline with the static cue table; a cue
 * either clears all the boxes or brings some in and moves the pulse.
 */
#include "stories/action_song_controller.h"

#include <array>

#include "platform/anim/animated_element.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shared/lyric_pulse.h"

namespace pw {
namespace {

LyricCue AllOut() {
    return {.out = true};
}
// The same index serves as the box to bring in and the one to pulse: BoxIn(1) at 140 takes the
// pulse over from box 0, which got it at 115.
LyricCue BoxIn(int32_t box) {
    return {.in = {box}, .pulse = box};
}

// Tenths of a second of the play position.
const std::array<TimelineRow<LyricCue>, 5> TIMELINE{{
    {AllOut(), {95, 290, 485}},
    {BoxIn(0), {115, 325, 530}},
    {BoxIn(1), {140, 350, 560}},
    {BoxIn(2), {170, 375, 585}},
    {BoxIn(3), {195, 405, 610}},
}};

void MoveIn(AnimatedElement* box) {
    if (box) box->MoveIn();
}

}  // namespace

std::span<const TimelineRow<LyricCue>> ActionSongController::Timeline() {
    return TIMELINE;
}

void ActionSongController::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.State("audioSource", audioSource);
}

void ActionSongController::CheckContent(std::vector<std::string>& problems) const {
    CheckLyrics(gAuis, "gAuis", BOXES, problems);
}

void ActionSongController::Awake() {
    // The boxes come in when the song says, never by themselves.
    if (enabled()) AnimatedElement::SetAutoMoveIn(false);
}

void ActionSongController::Start() {
    audioSource = GetComponent<AudioSource>();
    // With automatic entry off, this call puts the boxes on show until the first clearing cue at
    // 95, or 9.5 seconds.
    for (AnimatedElement* box : gAuis)
        MoveIn(box);
}

void ActionSongController::Update() {
    const int32_t t = PlayTenths(audioSource);
    Log::Line(std::to_string(t));
    ApplyTimeline<LyricCue>(Timeline(), t, [this](const LyricCue& cue, int32_t) {
        if (cue.out) {
            // Pulses stop before the boxes are told to leave.
            DisableBoxSizing();
            for (AnimatedElement* box : gAuis)
                if (box) box->MoveOut();
        } else {
            for (int32_t i : cue.in)
                if (i >= 0 && static_cast<std::size_t>(i) < gAuis.size()) MoveIn(gAuis[i]);
            EnableCurrentLyric(cue.pulse);
        }
    });
}

void ActionSongController::EnableCurrentLyric(int32_t index) {
    PulseOnly(gAuis, index);
}

void ActionSongController::DisableBoxSizing() {
    StopPulses(gAuis);
}

}  // namespace pw
