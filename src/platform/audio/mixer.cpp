#include "platform/audio/mixer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pw {

namespace {

// Samples as floats, in place.
struct FloatSamples {
    const float* p;
    float operator[](std::size_t i) const { return p[i]; }
};
// 16-bit samples as a clip holds them, each converted as it is read.
struct Pcm16Samples {
    const unsigned char* p;
    float operator[](std::size_t i) const { return Pcm16Sample(p + 2 * i); }
};

// Adds `frames` frames of `in` (clip channels) times `gain` into `out` (output channels).
template <class Samples>
void AddFrames(Samples in, int inChannels, float* out, int outChannels, int frames, float gain) {
    if (inChannels == 1) {
        if (outChannels == 2) {
            for (int i = 0; i < frames; ++i) {
                const float s = in[i] * gain;
                out[2 * i] += s;
                out[2 * i + 1] += s;
            }
            return;
        }
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < outChannels; ++c)
                out[i * outChannels + c] += in[i] * gain;
        return;
    }
    // Stereo clip.
    if (outChannels == 2) {
        for (int i = 0; i < 2 * frames; ++i)
            out[i] += in[i] * gain;
        return;
    }
    if (outChannels == 1) {
        const float half = 0.5f * gain;
        for (int i = 0; i < frames; ++i)
            out[i] += (in[2 * i] + in[2 * i + 1]) * half;
        return;
    }
    for (int i = 0; i < frames; ++i) {
        out[i * outChannels] += in[2 * i] * gain;
        out[i * outChannels + 1] += in[2 * i + 1] * gain;
    }
}

void AddClipFrames(const AudioClip& clip, int64_t from, float* out, int outChannels, int frames,
                   float gain) {
    auto at = static_cast<std::size_t>(from) * clip.channels;
    if (!clip.pcm16Count) {
        AddFrames(FloatSamples{clip.samples.data() + at}, clip.channels, out, outChannels, frames,
                  gain);
        return;
    }
    // Run by run: a streamed clip's window may end inside the block.
    while (frames > 0) {
        std::size_t count = static_cast<std::size_t>(frames) * clip.channels;
        const unsigned char* run = clip.Pcm16Run(at, count);
        const int n = static_cast<int>(count / clip.channels);
        if (n <= 0) return;
        AddFrames(Pcm16Samples{run}, clip.channels, out, outChannels, n, gain);
        out += static_cast<std::size_t>(n) * outChannels;
        at += static_cast<std::size_t>(n) * clip.channels;
        frames -= n;
    }
}

}  // namespace

void Mixer::Render(std::span<const MixInput> inputs, float* out, int frames, int channels,
                   int rate) {
    if (!out || frames <= 0 || channels <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * channels, 0.0f);
    for (const MixInput& input : inputs) {
        Voice* v = input.voice;
        if (!v || !v->playing()) continue;
        const float gain = std::clamp(input.gain, 0.0f, 1.0f);
        if (!(gain > 0)) {
            v->Advance(frames, rate, input.looping);
            continue;
        }
        const int clipChannels = v->clip()->channels;
        if (clipChannels != 1 && clipChannels != 2) {
            v->Advance(frames, rate, input.looping);  // nothing it could play
            continue;
        }
        if (v->pace() == Pace::Slower && v->_stretch.stretch && v->clip()->sampleRate == rate)
            RenderSlower(input, out, frames, channels, rate);
        else if (v->clip()->sampleRate == rate && v->_phase == 0)
            RenderVoice(input, out, frames, channels, rate);
        else
            RenderStepped(input, out, frames, channels, rate);
    }
    for (std::size_t i = 0, n = static_cast<std::size_t>(frames) * channels; i < n; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// The clip runs at the output rate: copy runs of frames up to the clip's end, where the
// voice wraps or stops.
void Mixer::RenderVoice(const MixInput& input, float* out, int frames, int channels, int rate) {
    Voice& v = *input.voice;
    const AudioClip& clip = *v.clip();
    const int64_t clipFrames = clip.frames();
    int done = 0;
    while (done < frames && v.playing()) {
        const int n = static_cast<int>(std::min<int64_t>(frames - done, clipFrames - v._frame));
        AddClipFrames(clip, v._frame, out + static_cast<std::size_t>(done) * channels, channels, n,
                      input.gain);
        v.Advance(n, rate, input.looping);
        done += n;
    }
}

// Another rate: one step of clipRate/rate frames per output frame, interpolating between
// neighbours (the first frame follows the last when looping).
void Mixer::RenderStepped(const MixInput& input, float* out, int frames, int channels, int rate) {
    Voice& v = *input.voice;
    const ClipRef keep = v.clip();  // the voice may stop, and drop nothing, mid-block
    const AudioClip& clip = *keep;
    const int64_t clipFrames = clip.frames();
    const int64_t clipRate = clip.sampleRate;
    const int cc = clip.channels;
    v.SyncRate(rate);
    int64_t frame = v._frame;
    int64_t phase = v._phase;
    const float invRate = 1.0f / static_cast<float>(rate);
    const int64_t stepWhole = clipRate / rate;
    const int64_t stepRem = clipRate % rate;
    int rendered = 0;
    float frameOut[2];
    for (; rendered < frames; ++rendered) {
        if (frame >= clipFrames) {
            if (input.looping == Looping::Off) break;
            frame %= clipFrames;
        }
        int64_t next = frame + 1;
        if (next >= clipFrames) next = input.looping == Looping::On ? 0 : clipFrames - 1;
        const float t = static_cast<float>(phase) * invRate;
        for (int c = 0; c < cc; ++c) {
            const float a = clip.Sample(static_cast<std::size_t>(frame * cc + c));
            const float b = clip.Sample(static_cast<std::size_t>(next * cc + c));
            frameOut[c] = a + (b - a) * t;
        }
        AddFrames(FloatSamples{frameOut}, cc, out + static_cast<std::size_t>(rendered) * channels,
                  channels, 1, input.gain);
        frame += stepWhole;
        phase += stepRem;
        if (phase >= rate) {
            phase -= rate;
            ++frame;
        }
    }
    // The position itself moves through the one shared rule; a voice that ran out
    // mid-block stops there just the same.
    v.Advance(frames, rate, input.looping);
}

// The slower pace: the stretcher renders the clip's own channels, added in as any frames;
// the position moves by the shared rule. Past the clip's end the stretcher gives silence.
void Mixer::RenderSlower(const MixInput& input, float* out, int frames, int channels, int rate) {
    Voice& v = *input.voice;
    const ClipRef keep = v.clip();
    // Kept between blocks so that mixing allocates only when a block is longer than any before.
    thread_local std::vector<float> scratch;
    scratch.resize(static_cast<std::size_t>(frames) * keep->channels);
    v._stretch.stretch->Render(*keep, v._paceStart, v._pacePlayed, scratch.data(), frames);
    AddFrames(FloatSamples{scratch.data()}, keep->channels, out, channels, frames, input.gain);
    v.Advance(frames, rate, input.looping);
}

}  // namespace pw
