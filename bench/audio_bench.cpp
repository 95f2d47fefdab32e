// Audio speed goals: mixing 16 playing sources for 10 ms of 48 kHz stereo well under
// 0.1 ms, and loading a 3 s voice clip (read, decode) under 0.3 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/res/resources.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

ClipRef Tone(double seconds, int channels, double hz) {
    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * AudioSystem::RATE);
    clip->samples.resize(frames * channels);
    // Samples are interleaved, and the integer division i / channels turns a sample index into a
    // frame index. In stereo, samples 6 and 7 both belong to frame 3 and get the same value.
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.2f * static_cast<float>(std::sin(i / channels * hz / 48000 * 6.283));
    return clip;
}

void BM_Mix16Sources10ms(benchmark::State& state) {
    Runtime rt;
    AudioSystem audio(rt, AudioClock::Device);
    for (int i = 0; i < 16; ++i) {
        std::string name = "S";
        name += std::to_string(i);
        GameObject* o = rt.AddRoot(std::make_unique<GameObject>(name));
        auto* src = o->AddComponent<AudioSource>();
        // Every fourth source is stereo, which makes 4 stereo and 12 mono clips, at pitches from
        // 220 to 670 Hz.
        src->SetClip(Tone(3.0, i % 4 == 0 ? 2 : 1, 220 + 30 * i));
        src->volume = 0.5f;
        // Looping keeps all sixteen sources playing however many rounds the benchmark makes.
        src->loop = true;
        src->Play();
        // Starts are spread from 0 to 1.5 s, inside the 3 s clip, so the sources read from
        // different places.
        src->SetTime(0.1f * i);
    }
    // A hundredth of the rate is 10 ms: 480 frames at 48 kHz, or 960 floats in stereo.
    constexpr int FRAMES = AudioSystem::RATE / 100;
    std::vector<float> out(FRAMES * 2);
    for (auto _ : state) {
        audio.Mix(out.data(), FRAMES, 2, AudioSystem::RATE);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mix16Sources10ms)->Unit(benchmark::kMicrosecond);

// One voice mixed for 10 ms at its own pace and at the slower pace (time-stretched): the
// stretch's cost per block, as a ratio to the plain copy beside it.
void MixOneVoice10ms(benchmark::State& state, Pace pace) {
    Runtime rt;
    AudioSystem audio(rt, AudioClock::Device);
    GameObject* o = rt.AddRoot(std::make_unique<GameObject>("Voice"));
    auto* src = o->AddComponent<AudioSource>();
    src->SetClip(Tone(3.0, 1, 180));
    src->loop = true;
    src->Play();
    src->voice().SetPace(pace);
    constexpr int FRAMES = AudioSystem::RATE / 100;
    std::vector<float> out(FRAMES * 2);
    for (auto _ : state) {
        audio.Mix(out.data(), FRAMES, 2, AudioSystem::RATE);
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_MixOneVoice10ms(benchmark::State& state) {
    MixOneVoice10ms(state, Pace::Normal);
}
void BM_MixSlowerVoice10ms(benchmark::State& state) {
    MixOneVoice10ms(state, Pace::Slower);
}
BENCHMARK(BM_MixOneVoice10ms)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixSlowerVoice10ms)->Unit(benchmark::kMicrosecond);

// A pack in a scratch folder holding one 3 s mono 16-bit voice clip at `rate`.
struct VoicePack {
    // The rate is part of the folder name, so the packs of the two runs do not share a folder.
    explicit VoicePack(int rate)
        : dir(fs::temp_directory_path() / ("pw-bench-audio-" + std::to_string(rate))),
          backend({dir, dir}),
          resources(backend) {
        fs::create_directories(dir / "voices");
        const uint32_t frames = 3 * rate;
        // Appends the low n bytes of v, lowest first, as WAV requires: le(wav, 16, 4) adds 16, 0,
        // 0, 0.
        auto le = [](std::string& s, uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                s.push_back(static_cast<char>(v >> (8 * i)));
        };
        std::string wav = "RIFF";
        // This size leaves out the first 8 bytes of the file: 36 bytes of header remain, plus 2
        // per sample. At 48 kHz that is 36 + 288000 = 288036.
        le(wav, 36 + frames * 2, 4);
        wav += "WAVEfmt ";
        le(wav, 16, 4);
        le(wav, 1, 2);
        le(wav, 1, 2);
        le(wav, rate, 4);
        le(wav, rate * 2, 4);
        le(wav, 2, 2);
        le(wav, 16, 2);
        wav += "data";
        le(wav, frames * 2, 4);
        // The value goes through int16_t first so that a negative sample keeps its 16-bit pattern:
        // -1 is written as two bytes of 255.
        for (uint32_t i = 0; i < frames; ++i)
            le(wav, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))), 2);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the first load.
        std::ofstream(dir / "voices/hello.wav", std::ios::binary) << wav;
    }
    ~VoicePack() { fs::remove_all(dir); }
    fs::path dir;
    HeadlessBackend backend;
    Resources resources;
};

void BM_LoadClip3s(benchmark::State& state) {
    // The file is written before the timed loop and removed after it, so neither is measured.
    VoicePack pack(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ClipRef clip = pack.resources.LoadClip("voices/hello");
        if (!clip) state.SkipWithError("no clip");
        benchmark::DoNotOptimize(clip);
    }
}
// 48 kHz is what the pack holds; 22.05 kHz shows the cost of resampling at load.
BENCHMARK(BM_LoadClip3s)->Arg(48000)->Arg(22050)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pw
