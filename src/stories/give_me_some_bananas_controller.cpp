/*
 * Holds the cue table and settings for one looping song; LyricSong does the loading, playing and
 * pulsing.
 */
#include "stories/give_me_some_bananas_controller.h"
#include "shared/course.h"

#include <array>

namespace pw {
namespace {

using S = LyricSong;
// Tenths of a second of the play position.
const std::array<TimelineRow<LyricCue>, 8> TIMELINE{{
    {S::StopAll(), {0}},
    {S::Pulse(0), {40, 185, 450}},
    {S::Pulse(1), {80, 225, 485}},
    {S::Pulse(2), {120, 265, 530}},
    {S::Pulse(3), {130, 280, 540}},
    {S::Pulse(4), {320, 580}},
    {S::Pulse(5), {340, 615}},
    {S::Pulse(6), {380, 650}},
}};

}  // namespace

// The song keeps a span over TIMELINE, not a copy, so the table must outlive it; Pulse(6) is the
// highest cue and needs seven lyrics.
GiveMeSomeBananasController::GiveMeSomeBananasController()
    : Typed({.path = Course::FolderOf(TYPE),
             .clip = "give_me_some_bananas",
             .lyricCount = 7,
             .logsTime = LogsTime::Yes,
             .timeline = TIMELINE}) {}

}  // namespace pw
