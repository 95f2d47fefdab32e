#include "stories/action_song_controller.h"

#include <array>

#include "platform/anim/animated_element.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shared/lyric_pulse.h"

namespace pw {
namespace {

using Cue = ActionSongController::Cue;
constexpr Cue AllOut() {
    return {Cue::Kind::AllOut};
}
constexpr Cue BoxIn(int32_t box) {
    return {Cue::Kind::BoxIn, box};
}

// Tenths of a second of the play position.
const std::array<TimelineRow<Cue>, 5> TIMELINE{{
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

std::span<const TimelineRow<Cue>> ActionSongController::Timeline() {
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
    for (AnimatedElement* box : gAuis)
        MoveIn(box);
}

void ActionSongController::Update() {
    const int32_t t = PlayTenths(audioSource);
    Log::Line(std::to_string(t));
    ApplyTimeline<Cue>(Timeline(), t, [this](Cue cue, int32_t) {
        if (cue.kind == Cue::Kind::AllOut) {
            DisableBoxSizing();
            for (AnimatedElement* box : gAuis)
                if (box) box->MoveOut();
        } else {
            if (cue.box >= 0 && static_cast<std::size_t>(cue.box) < gAuis.size())
                MoveIn(gAuis[cue.box]);
            EnableCurrentLyric(cue.box);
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
