// Feeds arbitrary bytes to the WAV reader. It must either refuse with a reason or give a
// clip the mixer can play: one or two channels, whole frames, samples in -1..1. A clip
// it gives is then mixed for a block, looping, to shake out the mixer's edges as well.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/mixer.h"
#include "platform/res/wav_reader.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int rate : {48000, 0}) {
        pw::WavRead read = pw::ReadWav(bytes, rate);
        if (!read.clip) {
            Check(!read.problem.empty());
            continue;
        }
        const pw::AudioClip& clip = *read.clip;
        Check(clip.channels == 1 || clip.channels == 2);
        Check(clip.sampleRate > 0 && (rate == 0 || clip.sampleRate == rate));
        Check(clip.sampleCount() % static_cast<std::size_t>(clip.channels) == 0);
        for (float s : clip.Floats())
            Check(std::isfinite(s) && s >= -1 && s <= 1);

        pw::Voice voice;
        voice.SetClip(std::make_shared<const pw::AudioClip>(clip));
        voice.Play();
        const pw::MixInput input{&voice, 1.0f, pw::Looping::On};
        float out[2 * 256];
        pw::Mixer::Render({&input, 1}, out, 256, 2, 48000);
        for (float s : out)
            Check(std::isfinite(s) && s >= -1 && s <= 1);
        Check(!voice.playing() || voice.frame() < clip.frames());
    }
    return 0;
}
