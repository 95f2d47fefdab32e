// A microphone that hears a sound file: the runner's `mic FILE` and `--microphone FILE`,
// so that scripts and tests record without a device. Each Start plays the file from its
// beginning, as if the child spoke it just then, and silence after its end. Samples come
// in with the runtime's frame time (fixed steps headless, the clock in the window): a
// frame of 1/60 s brings 800 of them, so a run is the same every time.
//
// The file is a WAV as the content pack's clips are (16-bit PCM or 32-bit float, mono or
// stereo, any rate the pack's reader takes); stereo is mixed down and other rates are
// resampled. A file that cannot be read gives one problem line that names it.
//
// Refusing() makes a microphone that says no when asked, as a user may in a browser.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/microphone.h"
#include "platform/core/result.h"

namespace pw {

class Runtime;

class FileMicrophone final : public Microphone {
  public:
    // Longest file taken: a recording never needs more than a few seconds.
    static constexpr double MAX_SECONDS = 60;

    static Result<std::unique_ptr<FileMicrophone>> Open(Runtime& runtime,
                                                        const std::filesystem::path& file);
    static std::unique_ptr<FileMicrophone> Refusing(Runtime& runtime);

    std::string description() const override { return _description; }
    MicrophoneState state() const override { return _state; }
    std::string problem() const override { return _problem; }
    void Start() override;
    void Stop() override;
    std::size_t Read(float* out, std::size_t max) override;

    const std::vector<float>& samples() const { return _samples; }

    // What `--microphone WHAT` and the script's `mic WHAT` name: "none" (no microphone),
    // "refuse" (one that refuses), else a sound file. A null microphone with "none".
    static Result<std::unique_ptr<Microphone>> Named(Runtime& runtime, std::string_view what);

  private:
    FileMicrophone(Runtime& runtime, std::string description, std::vector<float> samples);

    Runtime& _runtime;
    std::string _description;
    std::vector<float> _samples;  // mono, AudioSystem::RATE
    bool _refuses = false;
    MicrophoneState _state = MicrophoneState::Closed;
    std::string _problem;
    double _startedAt = 0;  // frame time of Start
    long long _given = 0;   // samples read since Start
};

}  // namespace pw
