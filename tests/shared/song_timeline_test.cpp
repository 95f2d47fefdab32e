/*
 * Checks how a song's position picks its timed actions: seconds become whole tenths, and a tenth
 * then applies the rows that list it.
 */
#include "shared/song_timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw {
namespace {

TEST(SongTimeline, ThePlayPositionRoundsToTheNearestTenthHalvesToEven) {
    struct Case {
        double tenfold;
        int32_t tenths;
    };
    // The pairs around 158.5 and 159.5 tell halves to even from always rounding up, which would
    // give 159 for the first.
    for (Case c : {Case{158.5, 158}, Case{159.5, 160}, Case{158.49, 158}, Case{158.51, 159},
                   Case{0.5, 0}, Case{1.5, 2}, Case{0.49, 0}})
        EXPECT_EQ(RoundHalfEven(c.tenfold), c.tenths) << c.tenfold;
    EXPECT_EQ(PlayTenths(90.4), 904);
    EXPECT_EQ(PlayTenths(nullptr), 0);
}

TEST(SongTimeline, EveryRowOfTheTenthAppliesInRowOrderWithThePlaceOfItsTime) {
    const std::vector<TimelineRow<std::string>> rows{
        {"stop", {0}},
        {"letter", {5, 7, 9}},
        {"pulse 1", {7, 30}},
    };
    std::vector<std::string> applied;
    auto record = [&](int32_t t) {
        applied.clear();
        // The callback gets the row's action and the index of the matching time: 7 is second in
        // "letter", so 1, and first in "pulse 1", so 0.
        ApplyTimeline<std::string>(rows, t, [&](const std::string& action, int32_t k) {
            applied.push_back(action + " " + std::to_string(k));
        });
        return applied;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(record(0), Lines{"stop 0"});
    EXPECT_EQ(record(7), (Lines{"letter 1", "pulse 1 0"}));
    EXPECT_EQ(record(30), Lines{"pulse 1 1"});
    EXPECT_EQ(record(6), Lines{});
    EXPECT_EQ(record(-1), Lines{});
}

}  // namespace
}  // namespace pw
