// An audio clip: its samples, named by the resource path it was loaded from.
//
// Samples are held one of three ways: as floats (clips made in code, float files, files
// resampled to the mixer's rate); or, for a 16-bit file at the mixer's rate, as the
// file's own bytes, each sample read as v / 32768 when it is mixed; or, for a long such
// file, read from the pack a window at a time as it is mixed. The second takes half the
// memory of floats and nothing to decode at load, the third a window's worth (a song of
// minutes is megabytes of floats), and both sound the same to the last bit: v / 32768
// is what decoding to floats gave. Clips are mixed on one thread, which alone moves a
// streamed clip's window.
#pragma once

#include <algorithm>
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

// Where a streamed clip's bytes come from (a pack file kept open).
class SampleStream {
  public:
    virtual ~SampleStream() = default;
    // `n` bytes from `offset` into `out`; false when they cannot be read.
    virtual bool ReadAt(std::size_t offset, std::size_t n, char* out) = 0;
};

class AudioClip {
  public:
    std::string name;            // the resource path, without extension
    int sampleRate = 48000;      // frames per second
    int channels = 1;            // 1 or 2
    std::vector<float> samples;  // interleaved, -1 to 1
    // Or: 16-bit samples, interleaved, little-endian, `pcm16Count` of them from byte
    // `pcm16At` of `pcm16` (the whole file, as it was read), or of the file
    // `pcm16Stream` reads; `samples` is then empty.
    std::string pcm16;
    std::size_t pcm16At = 0;
    std::size_t pcm16Count = 0;
    std::shared_ptr<SampleStream> pcm16Stream;
    // Samples a streamed clip reads at a time: a third of a second of mono.
    static constexpr std::size_t WINDOW = 16384;

    std::size_t sampleCount() const { return pcm16Count ? pcm16Count : samples.size(); }
    long long frames() const {
        return channels ? static_cast<long long>(sampleCount()) / channels : 0;
    }
    // The 16-bit bytes of samples `first` on: `count` shrinks to as many as lie in one
    // run (at least one when `first` is a sample of the clip). A stream that cannot be
    // read gives silence.
    const unsigned char* Pcm16Run(std::size_t first, std::size_t& count) const {
        count = std::min(count, pcm16Count - first);
        if (!pcm16Stream)
            return reinterpret_cast<const unsigned char*>(pcm16.data()) + pcm16At + 2 * first;
        if (first < _windowFirst || first >= _windowFirst + _windowCount) {
            // From the frame that holds `first`, so that a run is whole frames.
            _windowFirst = first - first % static_cast<std::size_t>(channels > 0 ? channels : 1);
            _windowCount = std::min(WINDOW, pcm16Count - _windowFirst);
            _window.resize(2 * _windowCount);
            if (!pcm16Stream->ReadAt(pcm16At + 2 * _windowFirst, _window.size(), _window.data()))
                std::fill(_window.begin(), _window.end(), '\0');
        }
        count = std::min(count, _windowFirst + _windowCount - first);
        return reinterpret_cast<const unsigned char*>(_window.data()) + 2 * (first - _windowFirst);
    }
    // Sample `i` (interleaved), whichever way they are held.
    float Sample(std::size_t i) const {
        if (!pcm16Count) return samples[i];
        std::size_t one = 1;
        return Pcm16Sample(Pcm16Run(i, one));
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

  private:
    // A streamed clip's window: samples [_windowFirst, _windowFirst + _windowCount).
    mutable std::string _window;
    mutable std::size_t _windowFirst = 0, _windowCount = 0;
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
