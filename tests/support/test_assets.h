// Small assets made in memory for behaviour tests: silent clips, named pictures, and
// the bytes of a silent WAV file for scratch packs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/res/picture.h"

namespace pw::test {

// A silent clip of `seconds`, named by `name`.
inline ClipRef Silence(double seconds, std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->sampleRate), 0.0f);
    return clip;
}

inline PictureRef PictureNamed(std::string name) {
    auto picture = std::make_shared<Picture>();
    picture->name = std::move(name);
    picture->width = picture->height = 256;
    return picture;
}

// A 16-bit mono WAV of `frames` silent frames at 48000 Hz.
inline std::string SilentWav(uint32_t frames) {
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return s;
    };
    std::string data(frames * 2, '\0');
    std::string fmt = le(1, 2) + le(1, 2) + le(48000, 4) + le(96000, 4) + le(2, 2) + le(16, 2);
    std::string body = "WAVE" + ("fmt " + le(16, 4) + fmt) + ("data" + le(frames * 2, 4) + data);
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

// A 16-bit mono WAV of `samples` (-1..1) at `rate`.
inline std::string Pcm16Wav(const std::vector<float>& samples, uint32_t rate = 48000) {
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return s;
    };
    std::string data;
    for (float v : samples) {
        const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
        data += le(static_cast<uint16_t>(s), 2);
    }
    const auto bytes = static_cast<uint32_t>(data.size());
    std::string fmt = le(1, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2);
    std::string body = "WAVE" + ("fmt " + le(16, 4) + fmt) + ("data" + le(bytes, 4) + data);
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

// Speech as the voice-activity tests hear it: spans of a 220 Hz tone at `level` (dB full
// scale, as mean square) between spans of a quiet room (hiss 60 dB below full scale).
struct Span {
    double seconds;
    float level;  // dB; QUIET for the room
};
constexpr float QUIET = -200;
inline std::vector<float> Spoken(const std::vector<Span>& spans, int rate = 48000) {
    std::vector<float> out;
    uint32_t noise = 12345;
    for (const Span& span : spans) {
        const float amp =
            span.level <= QUIET ? 0 : std::sqrt(2.0f) * std::pow(10.0f, span.level / 20);
        const auto n = static_cast<std::size_t>(span.seconds * rate);
        for (std::size_t i = 0; i < n; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const float hiss = (static_cast<float>(noise >> 8) / 8388608.0f - 1) * 0.0017f;
            const double t = static_cast<double>(out.size()) / rate;
            out.push_back(amp * static_cast<float>(std::sin(2 * 3.14159265358979 * 220 * t)) +
                          hiss);
        }
    }
    return out;
}

}  // namespace pw::test
