/*
 * Sounds are computed sample by sample as sums of decaying sine waves and seeded noise, with no
 * recordings involved. Each recipe fills a Canvas, either by mixing notes in through Note and Add
 * or by writing to Samples directly, may then reshape the buffer, and ends with Take, which moves
 * the samples out and so must come last. RenderBacking follows the same path, turning chords and a
 * step pattern into bass and plucked notes. The stock recipes share one signature so that a table
 * can hold them for lookup by name.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pw::content {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// Equal temperament: note 69 is 440 Hz and every 12 steps double it, so 81 gives 880 Hz.
double Frequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Partial {
    double ratio;
    double level;
    double decay;  // seconds for the level to fall to 1/e
};

struct Instrument {
    Partial partials[3];
    double attack;
    double length;  // seconds until it is cut, after a short release
};

constexpr Instrument Pluck{{{1, 1, 0.5}, {2, 0.35, 0.25}, {3, 0.12, 0.15}}, 0.006, 1.4};
// The third partial is silent, yet its decay stays non-zero because Note divides by it regardless
// of level.
constexpr Instrument Bass{{{1, 1, 0.8}, {2, 0.22, 0.4}, {3, 0, 1}}, 0.012, 1.6};
constexpr Instrument Bell{{{1, 1, 0.6}, {2.76, 0.4, 0.2}, {5.4, 0.15, 0.08}}, 0.003, 1.2};

class Canvas {
  public:
    Canvas(double seconds, Looping loop)
        : _samples(static_cast<size_t>(std::llround(seconds * SampleRate))), _loop(loop) {}

    // Mixes into what is already there, so notes may overlap. Past the end, a one-shot drops the
    // sample, while a loop wraps it: in a buffer of 48000, index 50000 lands on 2000. The empty
    // check also keeps the modulo from dividing by zero.
    void Add(size_t at, float value) {
        if (_samples.empty()) return;
        if (at >= _samples.size()) {
            if (_loop == Looping::No) return;
            at %= _samples.size();
        }
        _samples[at] += value;
    }

    void Note(double start, double freq, double level, const Instrument& inst) {
        constexpr double Release = 0.04;
        const size_t first = static_cast<size_t>(std::llround(start * SampleRate));
        const size_t count = static_cast<size_t>(inst.length * SampleRate);
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            double v = 0;
            for (const Partial& p : inst.partials)
                v += p.level * std::exp(-t / p.decay) * std::sin(TwoPi * freq * p.ratio * t);
            // The attack rises linearly from zero, and the next line brings the level to zero over
            // the last 0.04 s; a Pluck of 1.4 s starts that release at 1.36 s. Without the two
            // ramps a note could start or stop with a click.
            double env = std::min(1.0, t / inst.attack);
            env *= std::clamp((inst.length - t) / Release, 0.0, 1.0);
            Add(first + i, static_cast<float>(v * env * level));
        }
    }

    std::vector<float>& Samples() { return _samples; }

    AudioBuffer Take() {
        AudioBuffer audio;
        audio.samples = std::move(_samples);
        return audio;
    }

  private:
    std::vector<float> _samples;
    Looping _loop;
};

// A fixed-seed generator, so noise is the same on every build.
class Noise {
  public:
    explicit Noise(uint32_t seed) : _state(seed) {}
    // The state wraps modulo 2^32. Its top 24 bits, divided by 2^23, span 0 to just under 2 before
    // the 1 is taken off: 12582912 gives 0.5. The low bits are dropped because they repeat soonest
    // in this kind of generator.
    double Next() {  // -1 to 1
        _state = _state * 1664525u + 1013904223u;
        return static_cast<double>(_state >> 8) / double(1 << 23) - 1.0;
    }

  private:
    uint32_t _state;
};

// Semitones above the chord's root. An unlisted degree falls back to the root.
int ChordTone(const Chord& chord, int degree) {
    switch (degree) {
        case 1:
            return 0;
        case 3:
            return chord.minor ? 3 : 4;
        case 5:
            return 7;
        case 7:
            return chord.seventh ? 10 : 11;
        case 8:
            return 12;
        default:
            return 0;
    }
}

AudioBuffer Click(double) {
    Canvas c(0.05, Looping::No);
    Noise noise(7);
    auto& s = c.Samples();
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The noise dies four times faster than the tone, so it only roughens the onset.
        s[i] = static_cast<float>(0.55 * std::exp(-t / 0.006) * std::sin(TwoPi * 1700 * t) +
                                  0.12 * std::exp(-t / 0.0015) * noise.Next());
    }
    return c.Take();
}

AudioBuffer Correct(double) {
    Canvas c(1.0, Looping::No);
    const int notes[] = {72 + 12, 76 + 12, 79 + 12};  // C6 E6 G6
    for (int i = 0; i < 3; ++i)
        c.Note(0.09 * i, Frequency(notes[i]), 0.3, Bell);
    return c.Take();
}

AudioBuffer Wrong(double) {
    // Two soft, falling notes: a gentle "not quite", never a buzzer.
    Canvas c(0.75, Looping::No);
    c.Note(0.0, Frequency(57), 0.35, Bass);  // A3
    c.Note(0.2, Frequency(53), 0.35, Bass);  // F3
    auto& s = c.Samples();
    // Bass notes ring for 1.6 s, longer than this canvas, so the last tenth of a second is faded
    // to zero to hide the cut.
    const size_t fade = SampleRate / 10;
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
    return c.Take();
}

AudioBuffer Found(double) {
    Canvas c(1.1, Looping::No);
    const int notes[] = {79, 84, 88, 91, 96};  // G5 C6 E6 G6 C7
    for (int i = 0; i < 5; ++i)
        c.Note(0.055 * i, Frequency(notes[i]), 0.22, Bell);
    return c.Take();
}

AudioBuffer Night(double seconds) {
    Canvas c(seconds, Looping::Yes);
    auto& s = c.Samples();
    // Wind: noise through two low-pass stages, run twice round the circle so the
    // filter's state at the end is the state it started with.
    Noise noise(2024);
    // The noise is stored because both passes must filter identical input for the ends to meet.
    std::vector<double> white(s.size());
    for (double& w : white)
        w = noise.Next();
    double a = 0, b = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < s.size(); ++i) {
            // Each stage moves 1% of the way to its input per sample, a cutoff near 76 Hz at 48000
            // Hz.
            a += 0.01 * (white[i] - a);
            b += 0.01 * (a - b);
            // The first pass only settles the filter. This assigns rather than adds, so the
            // crickets have to come after the wind.
            if (pass == 1) s[i] = static_cast<float>(b * 1.2);
        }
    // Two crickets, chirping in groups of three at slightly uneven intervals.
    Noise jitter(11);
    const double pitches[] = {4300, 3900};
    // Gaps between groups run from 0.7 to 1.2 s. Both crickets draw from one jitter generator in
    // turn, so changing the first one's draws also alters the second's timing.
    for (int cricket = 0; cricket < 2; ++cricket)
        for (double t = 0.3 + cricket * 0.45; t < seconds; t += 0.95 + 0.25 * jitter.Next())
            for (int pulse = 0; pulse < 3; ++pulse) {
                const size_t start = static_cast<size_t>((t + pulse * 0.05) * SampleRate);
                const size_t count = static_cast<size_t>(0.03 * SampleRate);
                for (size_t i = 0; i < count; ++i) {
                    const double u = static_cast<double>(i) / count;
                    const double env = std::sin(std::numbers::pi * u);
                    const double time = static_cast<double>(i) / SampleRate;
                    // Going through Add lets a chirp that crosses the end continue at the start.
                    c.Add(start + i, static_cast<float>(0.07 * env * env *
                                                        std::sin(TwoPi * pitches[cricket] * time)));
                }
            }
    return c.Take();
}

// Against speech at -16 LUFS: the answer sounds a little under it, the click further, and
// the night's ambience far under the story told over it.
constexpr StockSound StockSounds[] = {
    {"click", 0, false, -20, Click}, {"correct", 0, false, -17, Correct},
    {"wrong", 0, false, -17, Wrong}, {"found", 0, false, -17, Found},
    {"night", 20, true, -30, Night},
};

}  // namespace

// Consumes the name from the left in a fixed order: letter, accidental, m, 7. Anything left over
// rejects it, so "Cmaj7" fails at "aj7".
std::optional<Chord> ParseChord(std::string_view name) {
    static constexpr int Roots[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    Chord chord{Roots[name[0] - 'A'], false, false};
    name.remove_prefix(1);
    if (!name.empty() && (name[0] == '#' || name[0] == 'b')) {
        // A flat adds 11 instead of subtracting 1, so the value never goes negative: Cb becomes
        // 11, and B# wraps to 0.
        chord.root = (chord.root + (name[0] == '#' ? 1 : 11)) % 12;
        name.remove_prefix(1);
    }
    if (!name.empty() && name[0] == 'm') chord.minor = true, name.remove_prefix(1);
    if (!name.empty() && name[0] == '7') chord.seventh = true, name.remove_prefix(1);
    if (!name.empty()) return std::nullopt;
    return chord;
}

AudioBuffer RenderBacking(const BackingSpec& spec) {
    Canvas canvas(spec.length, spec.loop);
    const double bar = 4 * 60.0 / spec.tempo;
    const double step = bar / static_cast<double>(spec.pattern.size());
    // Rounded up to include a partial last bar: at tempo 100 a bar is 2.4 s, so 30 s needs 13.
    // Notes that would start past the length are skipped below.
    const size_t bars = static_cast<size_t>(std::ceil(spec.length / bar));
    for (size_t b = 0; b < bars && !spec.chords.empty(); ++b) {
        // The chords cycle, whereas bars holds its last entry once it runs out: with three
        // entries, b = 5 uses index 2.
        const Chord& chord = spec.bars.empty() ? spec.chords[b % spec.chords.size()]
                                               : spec.bars[std::min(b, spec.bars.size() - 1)];
        const double start = static_cast<double>(b) * bar;
        for (double beat : {0.0, 2.0})
            if (start + beat * bar / 4 < spec.length)
                canvas.Note(start + beat * bar / 4, Frequency(36 + chord.root), 0.22, Bass);
        for (size_t i = 0; i < spec.pattern.size(); ++i) {
            const double t = start + static_cast<double>(i) * step;
            if (spec.pattern[i] == 0 || t >= spec.length) continue;
            // For Am, degree 3 gives 60 + 9 + 3 = 72. The bass sits two octaves lower, from 36.
            canvas.Note(t, Frequency(60 + chord.root + ChordTone(chord, spec.pattern[i])), 0.14,
                        Pluck);
        }
    }
    if (spec.loop == Looping::No) {
        auto& s = canvas.Samples();
        // A clip shorter than two seconds fades over its whole length, which keeps the index
        // inside the buffer.
        const size_t fade = std::min(s.size(), static_cast<size_t>(2 * SampleRate));
        for (size_t i = 0; i < fade; ++i)
            s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return canvas.Take();
}

// Matches the exact name. The pointer refers to the static table, so it stays valid and the caller
// must not free it; an unknown name gives null.
const StockSound* FindStockSound(std::string_view name) {
    for (const StockSound& s : StockSounds)
        if (s.name == name) return &s;
    return nullptr;
}

std::string StockSoundNames() {
    std::string names;
    for (const StockSound& s : StockSounds)
        names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

}  // namespace pw::content
