// The timeline a song screen follows: every frame it reads its source's play position,
// takes it in tenths of a second, rounded to the nearest with halves to the even
// neighbour, and applies the rows whose times equal that tenth.
//
// Times are compared for equality, so a row applies on every frame that lands on its
// tenth (several frames may, and each applies it again) and is missed when no frame
// does: at 60 frames a second every tenth gets a frame; at less than 10 some are skipped.
// A looping clip that wraps to 0 runs the rows again from the start.
//
// A row is an action and the tenths at which it applies, as the screens' tables give
// them ("lyric 0 pulses: 150, 300, 440"). Applying a row also says which of its times
// matched, for rows whose k-th time is about item k ("letter k turns green at the k-th
// time"); rows that do the same thing at every time ignore it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pw {

class AudioSource;

// The nearest integer to `tenfold`, halves to the even neighbour (158.5 gives 158, 159.5
// gives 160).
int32_t RoundHalfEven(double tenfold);

// A play position in tenths of a second, rounded as above.
int32_t PlayTenths(double seconds);

// The source's play position in tenths; 0 without a source.
int32_t PlayTenths(const AudioSource* source);

template <class Action>
struct TimelineRow {
    Action action;
    std::vector<int32_t> times;  // tenths of a second of the play position
};

// What a row does to a song's lyrics (its lines or boxes), the one shape of cue every
// song screen and song story writes: the lyrics `in` move in, then `pulse` becomes the one
// lyric that pulses; with none to pulse (-1) every lyric stops, and with `out` every
// lyric also moves out.
struct LyricCue {
    std::vector<int32_t> in = {};
    int32_t pulse = -1;
    bool out = false;
};

// Applies, in row order, every row with a time equal to `t`: apply(action, k), k being
// the position of the matching time in the row's times.
template <class Action, class Apply>
void ApplyTimeline(std::span<const TimelineRow<Action>> rows, int32_t t, Apply&& apply) {
    for (const TimelineRow<Action>& row : rows)
        for (std::size_t k = 0; k < row.times.size(); ++k)
            if (row.times[k] == t) apply(row.action, static_cast<int32_t>(k));
}

// One frame of a song screen: reads the source's position, applies the rows of its
// tenth and returns the tenth.
template <class Action, class Apply>
int32_t FollowTimeline(const AudioSource* source, std::span<const TimelineRow<Action>> rows,
                       Apply&& apply) {
    const int32_t t = PlayTenths(source);
    ApplyTimeline(rows, t, apply);
    return t;
}

}  // namespace pw
