// An audio clip: its samples, named by the resource path it was loaded from.
//
// Samples are held one of two ways: as floats (clips made in code, float files, files
// resampled to the mixer's rate), or, for a 16-bit file at the mixer's rate, as the
// file's own bytes, each sample read as v / 32768 when it is mixed. The second takes
// half the memory and nothing to decode at load (a song of minutes is megabytes of
// floats), and sounds the same to the last bit: v / 32768 is what decoding to floats
// gave.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/describe.h"

namespace pw {

// One 16-bit little-endian sample at `p`, in -1..1.
inline float Pcm16Sample(const unsigned char* p) {
    const auto v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    return static_cast<float>(v) * (1.0f / 32768.0f);
}

class AudioClip {
  public:
    std::string name;            // the resource path, without extension
    int sampleRate = 48000;      // frames per second
    int channels = 1;            // 1 or 2
    std::vector<float> samples;  // interleaved, -1 to 1
    // Or: 16-bit samples, interleaved, little-endian, `pcm16Count` of them from byte
    // `pcm16At` of `pcm16` (the whole file, as it was read); `samples` is then empty.
    std::string pcm16;
    std::size_t pcm16At = 0;
    std::size_t pcm16Count = 0;

    std::size_t sampleCount() const { return pcm16Count ? pcm16Count : samples.size(); }
    long long frames() const {
        return channels ? static_cast<long long>(sampleCount()) / channels : 0;
    }
    const unsigned char* pcm16Data() const {
        return reinterpret_cast<const unsigned char*>(pcm16.data()) + pcm16At;
    }
    // Sample `i` (interleaved), whichever way they are held.
    float Sample(std::size_t i) const {
        return pcm16Count ? Pcm16Sample(pcm16Data() + 2 * i) : samples[i];
    }
    // Every sample as a float (tests and tools; the mixer reads them in place).
    std::vector<float> Floats() const {
        if (!pcm16Count) return samples;
        std::vector<float> all(pcm16Count);
        for (std::size_t i = 0; i < pcm16Count; ++i)
            all[i] = Sample(i);
        return all;
    }
    // Seconds.
    double length() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0; }
};

using ClipRef = std::shared_ptr<const AudioClip>;

// A clip field is written in content as its resource path.
template <>
struct FieldTraits<ClipRef> {
    static Json ToJson(const ClipRef& v) { return v ? Json(v->name) : Json(nullptr); }
    static Result<> FromJson(ClipRef& v, const Json& j, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return Fail("expected a clip's resource path");
        auto asset = ctx.LoadAsset<AudioClip>(j.get<std::string>());
        if (!asset) return Fail("no audio clip at \"" + j.get<std::string>() + "\"");
        v = std::move(asset);
        return {};
    }
};

}  // namespace pw
