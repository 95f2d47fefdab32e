// The songs' clips are made from the content's song manifests, whose line onsets must
// match the cue times the controllers follow: a lyric that pulses where nothing is sung
// is a fault no other test sees. Every cue must have a sung line starting on it, and
// in the action songs every line must have its cue.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "stories/action_song_controller.h"
#include "stories/do_you_like_apples_controller.h"
#include "stories/give_me_some_bananas_controller.h"
#include "stories/head_shoulder_knees_toes_controller.h"
#include "stories/touch_your_head_controller.h"

namespace pw {
namespace {

using Tenths = std::set<int32_t>;

// The onsets of a manifest's sung lines ("seconds<TAB>voice<TAB>words..."), in tenths.
Tenths Onsets(const std::string& file) {
    std::ifstream in(std::filesystem::path(PELLIWINK_SOURCE_DIR) / "content" / "songs" / file);
    EXPECT_TRUE(in) << file;
    Tenths out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        out.insert(
            static_cast<int32_t>(std::lround(std::stod(line.substr(0, line.find('\t'))) * 10)));
    }
    return out;
}

// The times of the rows that make a lyric pulse (not those that only stop or clear them).
Tenths Cues(std::span<const TimelineRow<LyricCue>> rows) {
    Tenths out;
    for (const TimelineRow<LyricCue>& row : rows)
        if (row.action.pulse >= 0) out.insert(row.times.begin(), row.times.end());
    return out;
}

TEST(SongManifests, EveryLyricCueHasItsSungLine) {
    auto lyricCues = [](const LyricSong& song) { return Cues(song.song().timeline); };
    EXPECT_EQ(Onsets("unit4_song.song"), lyricCues(HeadShoulderKneesToesController()));
    EXPECT_EQ(Onsets("unit6_give_me_some_bananas.song"), lyricCues(GiveMeSomeBananasController()));
    EXPECT_EQ(Onsets("unit7_action_song.song"), Cues(ActionSongController::Timeline()));
    EXPECT_EQ(Onsets("unit4_lesson3_song.song"), Cues(TouchYourHeadController::Script().cues));
    // The apple song's answers are sung inside their question's line, on no cue of their own.
    const Tenths apples = Onsets("unit5_lesson6_song.song");
    for (int32_t cue : Cues(DoYouLikeApplesController::Script().cues))
        EXPECT_TRUE(apples.count(cue)) << cue;
}

}  // namespace
}  // namespace pw
