// The synthesizer behind the songs' backing and the stock sounds. Everything is computed,
// with a fixed-seed noise generator, so the same recipe gives the same samples.
// A looping buffer is rendered on a circle: what rings past the end sounds again at the
// start, so the loop point has no click.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wav.h"

namespace pw::content {

struct Chord {
    int root = 0;  // pitch class, C = 0
    bool minor = false;
    bool seventh = false;
};

// "C", "F#", "Bb", "Am", "G7", "Dm7".
std::optional<Chord> ParseChord(std::string_view name);

enum class Looping { No, Yes };

struct BackingSpec {
    double tempo = 100;                    // beats a minute, four beats a bar
    std::vector<Chord> chords;             // one a bar, repeated to the end
    std::vector<Chord> bars;               // when set, each bar's own chord instead
    std::vector<int> pattern{1, 5, 3, 5};  // chord tones of one bar's steps; 0 is a rest
    double length = 30;                    // seconds
    Looping loop = Looping::No;
};

// A plucked arpeggio over a soft bass on beats 1 and 3. A song that does not loop fades
// out over its last two seconds.
AudioBuffer RenderBacking(const BackingSpec& spec);

// Synthesized effects and ambience, by recipe name.
struct StockSound {
    std::string_view name;
    double seconds;  // the length, for the recipes that take one
    bool takesLength;
    double loudness;  // LUFS, as the pack has it
    AudioBuffer (*make)(double seconds);
};

const StockSound* FindStockSound(std::string_view name);
std::string StockSoundNames();

}  // namespace pw::content
