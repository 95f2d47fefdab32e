// Small assets made in memory for behaviour tests: silent clips, named pictures, and
// the bytes of a silent WAV file for scratch packs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

}  // namespace pw::test
