#include "stories/head_shoulder_knees_toes_controller.h"
#include "shared/course.h"

#include <array>

namespace pw {
namespace {

using S = LyricSong;
// Tenths of a second of the play position. The sixth pass's first line comes in at
// 90.4 s, not 90.0 s.
const std::array<TimelineRow<LyricCue>, 5> TIMELINE{{
    {S::StopAll(), {0}},
    {S::Pulse(0), {150, 300, 440, 600, 750, 904}},
    {S::Pulse(1), {190, 330, 480, 635, 790, 940}},
    {S::Pulse(2), {215, 370, 525, 680, 820, 970}},
    {S::Pulse(3), {250, 410, 560, 710, 860, 1010}},
}};

}  // namespace

HeadShoulderKneesToesController::HeadShoulderKneesToesController()
    : Typed({.path = Course::FolderOf(TYPE),
             .clip = "song",
             .lyricCount = 4,
             .logsTime = LogsTime::No,
             .timeline = TIMELINE}) {}

}  // namespace pw
