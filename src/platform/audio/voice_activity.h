// Voice activity in a recording of one spoken line, 10 ms at a time: when the speaker
// has started, how long they spoke, and when they have finished.
//
// Each 10 ms block gets its level (mean square, in dB below full scale). The noise floor
// is the quietest 30 ms heard so far; a block is speech when it is at least MARGIN_DB
// above that floor and above SPEECH_MIN_DB (so that a quiet hiss never counts, and a
// digitally silent input does not make every sound speech). Because the floor can only
// fall as the recording goes on, blocks are judged against the floor as it stands now:
// a child who starts speaking at the press is counted from the first block once the
// first pause shows how quiet the room is.
//
// The line has ended when at least SPEECH_NEEDED seconds of speech were heard and the
// last SILENCE_ENDS seconds held no speech: that is, 0.8 s back down at the noise floor.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace pw {

class VoiceActivity {
  public:
    static constexpr int RATE = 48000;
    static constexpr std::size_t BLOCK = RATE / 100;  // 10 ms
    static constexpr double BLOCK_SECONDS = 0.01;
    static constexpr double SPEECH_NEEDED = 0.3;
    static constexpr double SILENCE_ENDS = 0.8;
    static constexpr float MARGIN_DB = 12;
    static constexpr float SPEECH_MIN_DB = -50;
    static constexpr float QUIET_DB = -100;  // the level of digital silence

    // Adds samples (mono, RATE); a block is judged once it is whole.
    void Feed(std::span<const float> samples);

    // Whole blocks heard so far.
    std::size_t blocks() const { return _levels.size(); }
    // The last whole block's level, dB (QUIET_DB before the first).
    float level() const { return _levels.empty() ? QUIET_DB : _levels.back(); }
    float levelAt(std::size_t block) const { return _levels[block]; }
    float noiseFloor() const { return _floor; }
    bool IsSpeech(std::size_t block) const;

    // Seconds of speech blocks, and the span from the first speech block's start to the
    // last one's end (0 when there was none).
    double speechSeconds() const;
    double spokenSpan() const;
    // First and last speech block, when there was speech: what MatchLoudness measures.
    bool SpeechBlocks(std::size_t& first, std::size_t& last) const;
    bool ended() const;

    // The same measures of a whole recording (a model line, a finished take).
    static VoiceActivity Of(std::span<const float> samples);

  private:
    std::vector<float> _levels;  // dB, one a block
    std::vector<float> _pending;
    float _floor = 0;  // dB; 0 until three blocks are known
};

// The gain that brings `take`'s speech to the loudness of `model`'s speech (the mean
// square over their speech blocks, or over all of it where no speech was found), kept
// within +-MAX_GAIN_DB and low enough that no sample of the take goes past PEAK.
struct LoudnessMatch {
    static constexpr float MAX_GAIN_DB = 30;
    static constexpr float PEAK = 0.98f;
    static float Gain(std::span<const float> take, std::span<const float> model);
    // The mean square level of the speech, dB.
    static float SpeechLevel(std::span<const float> samples);
};

}  // namespace pw
