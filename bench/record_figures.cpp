// Figures of the record button, on SDL's disk audio driver (it captures from a file of
// raw samples at a device's pace, SDL_DISKAUDIOFILEIN):
//   press to recording   Start of the desktop microphone to its first captured samples
//   speech to playback   the end of the child's speech (its last sample read from the
//                        device) to the model line starting, with the record button on
//                        a host stepped at 60 frames a second. The disk driver gives a
//                        block of 10.67 ms every 10 ms, so its 0.8 s of quiet take
//                        0.75 s: a real device is 50 ms later.
//   memory               the bytes a recording keeps, and what it holds while recording
//
//   pelliwink_record_figures [--runs N]
// It prints the figures; it checks no goal (docs/benchmarks.md has them).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app_host.h"
#include "backends/headless/headless_backend.h"
#include "backends/sdl/sdl_microphone.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "say_it/say_it_yourself.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace pw;

namespace {

constexpr double SPEECH_ENDS = 1.3;  // seconds into the input: 0.3 s of room, 1 s of speech

std::vector<float> SpokenInput() {
    std::vector<float> s;
    uint32_t noise = 1;
    auto room = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 48000); ++i) {
            noise = noise * 1664525u + 1013904223u;
            s.push_back((static_cast<float>(noise >> 8) / 8388608.0f - 1) * 0.0017f);
        }
    };
    room(0.3);
    for (int i = 0; i < 48000; ++i)
        s.push_back(0.08f * static_cast<float>(std::sin(2 * 3.14159265 * 220 * i / 48000.0)));
    room(4);
    return s;
}

// The desktop microphone, noting when the samples it has given pass the end of the speech.
class Timed final : public Microphone {
  public:
    explicit Timed(std::unique_ptr<SdlMicrophone> mic) : _mic(std::move(mic)) {}
    std::string description() const override { return _mic->description(); }
    MicrophoneState state() const override { return _mic->state(); }
    void Start() override { _mic->Start(); }
    void Stop() override { _mic->Stop(); }
    std::size_t Read(float* out, std::size_t max) override {
        const std::size_t n = _mic->Read(out, max);
        _given += n;
        if (!_speechEnded && _given >= static_cast<std::size_t>(SPEECH_ENDS * 48000)) {
            _speechEnded = true;
            speechEndedAt = Clock::now();
        }
        return n;
    }
    Clock::time_point speechEndedAt;

  private:
    std::unique_ptr<SdlMicrophone> _mic;
    std::size_t _given = 0;
    bool _speechEnded = false;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    setenv("SDL_AUDIODRIVER", "disk", 0);
    const fs::path dir = fs::temp_directory_path() / ("pw-record-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::vector<float> input = SpokenInput();
    std::ofstream(dir / "in.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()),
               static_cast<std::streamsize>(input.size() * sizeof(float)));
    setenv("SDL_DISKAUDIOFILEIN", (dir / "in.raw").c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);

    // Press to recording: the device opened and its first block in hand.
    std::vector<double> open;
    {
        auto mic = SdlMicrophone::Find();
        if (!mic) return 1;
        for (int r = 0; r < runs; ++r) {
            const auto t0 = Clock::now();
            mic->Start();
            float block[4096];
            while (mic->state() == MicrophoneState::Capturing && mic->Read(block, 4096) == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(250));
            open.push_back(Ms(Clock::now() - t0));
            mic->Stop();
        }
    }

    // Speech to playback: the button on a host whose frames follow the clock.
    std::vector<double> after;
    std::size_t takeBytes = 0;
    for (int r = 0; r < runs; ++r) {
        HeadlessBackend backend({dir, dir});
        auto timed = std::make_unique<Timed>(SdlMicrophone::Find());
        Timed* mic = timed.get();
        backend.FeedMicrophone(std::move(timed));
        AppHost host(backend, {.tracking = CardTracking::Off});
        Runtime& rt = host.runtime();
        rt.RegisterScene("Screen", [] { return std::vector<std::unique_ptr<GameObject>>{}; });
        rt.LoadSceneNow("Screen");
        auto* say = rt.AddRoot(SayItYourself::Make({0, 75}))->GetComponent<SayItYourself>();
        auto line = std::make_shared<AudioClip>();
        line->name = "listen_and_practise/line";
        line->samples.assign(input.begin() + 14400, input.begin() + 14400 + 48000 + 9600);
        say->SetModel(line, nullptr);
        say->Press();
        say->NoticeStart();
        const auto t0 = Clock::now();
        auto next = t0;
        while (say->state() == SayState::Recording && Ms(Clock::now() - t0) < 8000) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            host.RunFrame();
        }
        after.push_back(Ms(Clock::now() - mic->speechEndedAt));
        if (say->take()) takeBytes = say->take()->pcm16.size();
    }
    std::printf("press to recording: median %.2f ms, max %.2f ms (%d runs)\n", Median(open),
                *std::max_element(open.begin(), open.end()), runs);
    std::printf("end of speech to the model line: median %.0f ms, max %.0f ms (%d runs)\n",
                Median(after), *std::max_element(after.begin(), after.end()), runs);
    std::printf(
        "memory: this take %zu bytes (16-bit, 48 kHz); the longest (6 s) %d bytes; "
        "while recording, the capture %d bytes more\n",
        takeBytes, static_cast<int>(SayItYourself::LIMIT_SECONDS * 48000 * 2),
        static_cast<int>(SayItYourself::LIMIT_SECONDS * 48000 * 4));
    fs::remove_all(dir);
    return 0;
}
