#include "backends/sdl/sdl_microphone.h"

#include <algorithm>

#include "backends/sdl/browser_microphone.h"
#include "platform/core/log.h"

namespace pw {

namespace {

void SayNone(const std::string& why) {
    Log::Line("Say it yourself: no microphone (" + why + "); the record button is hidden.");
}

}  // namespace

std::unique_ptr<SdlMicrophone> SdlMicrophone::Find() {
    // The subsystem is counted: this one is let go when the microphone goes.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNone(SDL_GetError());
        return nullptr;
    }
    // -1: the driver cannot list its devices, and the default one may still open.
    const int count = SDL_GetNumAudioDevices(1);
    if (count == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SayNone("the sound system lists no input device");
        return nullptr;
    }
    const char* first = count > 0 ? SDL_GetAudioDeviceName(0, 1) : nullptr;
    return std::unique_ptr<SdlMicrophone>(
        new SdlMicrophone(first ? first : "the default input device", true));
}

SdlMicrophone::SdlMicrophone(std::string name, bool ownsSubsystem)
    : _name(std::move(name)), _ownsSubsystem(ownsSubsystem) {}

SdlMicrophone::~SdlMicrophone() {
    Stop();
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MicrophoneState SdlMicrophone::state() const {
    if (_state != MicrophoneState::Capturing) return _state;
    // In a browser the open device hears nothing until the user allows it.
    switch (BrowserMicrophoneAnswer()) {
        case BrowserAnswer::Allowed:
            return MicrophoneState::Capturing;
        case BrowserAnswer::Asking:
            return MicrophoneState::Asking;
        case BrowserAnswer::Refused:
            break;
    }
    _problem = "the browser was not allowed to use the microphone";
    return MicrophoneState::Refused;
}

void SdlMicrophone::Start() {
    if (_device) return;
    SDL_AudioSpec want{};
    want.freq = RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = BLOCK_FRAMES;
    want.callback = &SdlMicrophone::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!_device) {
        // A desktop that keeps the microphone from the app answers here.
        _state = MicrophoneState::Refused;
        _problem = std::string("the microphone could not be opened (") + SDL_GetError() + ")";
        return;
    }
    {
        const std::lock_guard held(_lock);
        _buffer.clear();
    }
    _state = MicrophoneState::Capturing;
    SDL_PauseAudioDevice(_device, 0);
}

void SdlMicrophone::Stop() {
    if (!_device) return;
    SDL_CloseAudioDevice(_device);  // waits for a callback under way
    _device = 0;
    _state = MicrophoneState::Closed;
    const std::lock_guard held(_lock);
    std::vector<float>().swap(_buffer);
}

std::size_t SdlMicrophone::Read(float* out, std::size_t max) {
    if (!out || _state != MicrophoneState::Capturing) return 0;
    const std::lock_guard held(_lock);
    const std::size_t n = std::min(max, _buffer.size());
    std::copy_n(_buffer.begin(), n, out);
    _buffer.erase(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

void SdlMicrophone::Callback(void* self, Uint8* stream, int bytes) {
    auto& mic = *static_cast<SdlMicrophone*>(self);
    const auto* in = reinterpret_cast<const float*>(stream);
    const auto n = static_cast<std::size_t>(bytes) / sizeof(float);
    const std::lock_guard held(mic._lock);
    // A main thread that stopped reading for long loses the oldest, never the newest.
    const auto most = static_cast<std::size_t>(BUFFER_SECONDS * RATE);
    mic._buffer.insert(mic._buffer.end(), in, in + n);
    if (mic._buffer.size() > most)
        mic._buffer.erase(
            mic._buffer.begin(),
            mic._buffer.begin() + static_cast<std::ptrdiff_t>(mic._buffer.size() - most));
}

}  // namespace pw
