/*
 * Plays a decoded sound file as microphone input, paced by the runtime's frame time. Open checks,
 * decodes and mixes the file down once, up front; Named picks between that, a refusing microphone
 * and none. Start then notes the frame time, and each Read hands over what has come due since, so
 * samples flow only between Start and Stop.
 */
#include "backends/headless/file_microphone.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/res/wav_reader.h"

namespace pw {

FileMicrophone::FileMicrophone(Runtime& runtime, std::string description,
                               std::vector<float> samples)
    : _runtime(runtime), _description(std::move(description)), _samples(std::move(samples)) {}

Result<std::unique_ptr<FileMicrophone>> FileMicrophone::Open(Runtime& runtime,
                                                             const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Fail("no such sound file", name);
    // A WAV of MAX_SECONDS of 48 kHz stereo float, and its headers: nothing bigger is read.
    const auto limit = static_cast<std::uintmax_t>(MAX_SECONDS * 48000 * 2 * 4 + 4096);
    if (std::filesystem::file_size(file, ec) > limit)
        return Fail("longer than a recording can be (at most " +
                        std::to_string(static_cast<int>(MAX_SECONDS)) + " s)",
                    name);
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot be read", name);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    WavRead wav = ReadWav(std::move(bytes), AudioSystem::RATE);
    if (!wav.clip) return Fail("not a WAV file the app can play: " + wav.problem, name);
    const AudioClip& clip = *wav.clip;
    std::vector<float> mono(static_cast<std::size_t>(clip.frames()));
    const auto channels = static_cast<std::size_t>(clip.channels);
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c)
            sum += clip.Sample(f * channels + c);
        mono[f] = sum / static_cast<float>(channels);
    }
    // The byte limit alone does not bound the length: 16-bit mono at 48 kHz fits about 240 s into
    // it. So the decoded frames are counted too.
    if (mono.size() > static_cast<std::size_t>(MAX_SECONDS * AudioSystem::RATE))
        return Fail("longer than a recording can be", name);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<FileMicrophone>(
        new FileMicrophone(runtime, "the sound file " + name, std::move(mono)));
}

std::unique_ptr<FileMicrophone> FileMicrophone::Refusing(Runtime& runtime) {
    auto mic = std::unique_ptr<FileMicrophone>(
        new FileMicrophone(runtime, "a microphone that refuses", {}));
    mic->_refuses = true;
    return mic;
}

Result<std::unique_ptr<Microphone>> FileMicrophone::Named(Runtime& runtime, std::string_view what) {
    // The null pointer is a success here, so callers must test the microphone as well as the
    // Result.
    if (what == "none") return std::unique_ptr<Microphone>();
    if (what == "refuse") return std::unique_ptr<Microphone>(Refusing(runtime));
    auto file = Open(runtime, std::filesystem::path(what));
    if (!file) return file.Error();
    return std::unique_ptr<Microphone>(std::move(file.Value()));
}

void FileMicrophone::Start() {
    // Starting while capturing does not rewind, and a refusal is final: later calls leave the
    // state and the problem as they are.
    if (_state == MicrophoneState::Capturing || _state == MicrophoneState::Refused) return;
    if (_refuses) {
        _state = MicrophoneState::Refused;
        _problem = "permission to use the microphone was refused";
        return;
    }
    _state = MicrophoneState::Capturing;
    _startedAt = _runtime.time().time;
    _given = 0;
}

void FileMicrophone::Stop() {
    // Only Capturing turns into Closed, so a refusal still shows in state() after a Stop.
    if (_state == MicrophoneState::Capturing) _state = MicrophoneState::Closed;
}

std::size_t FileMicrophone::Read(float* out, std::size_t max) {
    if (_state != MicrophoneState::Capturing || !out) return 0;
    // Whole samples from the frame time since Start, so that no rounding adds up.
    const auto due = static_cast<long long>(
        std::llround((_runtime.time().time - _startedAt) * AudioSystem::RATE));
    // What `max` cuts off stays due: with 800 due, a Read of 500 leaves 300 for the next one, and
    // a third in the same frame gets 0. The lower bound keeps a negative count from turning into a
    // huge size_t.
    const auto n = static_cast<std::size_t>(
        std::max(0LL, std::min<long long>(due - _given, static_cast<long long>(max))));
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(_given) + i;
        out[i] = at < _samples.size() ? _samples[at] : 0.0f;
    }
    _given += static_cast<long long>(n);
    return n;
}

}  // namespace pw
