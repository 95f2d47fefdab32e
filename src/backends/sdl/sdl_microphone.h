// The desktop's microphone: SDL's audio capture of the default input device, 48 kHz mono
// float, which SDL converts to from whatever the hardware gives.
//
// The device is opened at Start and closed at Stop, so the microphone is in use only
// while the child records. SDL calls back on its own thread with each captured block;
// the samples wait in a buffer (at most BUFFER_SECONDS, the oldest dropped first) until
// the main thread reads them. Nothing is written anywhere. In a browser, SDL's capture is
// getUserMedia: the state is Asking until the user answers (browser_microphone.h).
#pragma once

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/microphone.h"

namespace pw {

class SdlMicrophone final : public Microphone {
  public:
    static constexpr int RATE = 48000;
    static constexpr int BLOCK_FRAMES = 512;  // 10.7 ms a callback
    static constexpr double BUFFER_SECONDS = 8;

    // The default input device, or null after one log line when SDL lists none. Starts
    // SDL's audio subsystem for as long as the microphone lives.
    static std::unique_ptr<SdlMicrophone> Find();
    ~SdlMicrophone() override;
    SdlMicrophone(const SdlMicrophone&) = delete;
    SdlMicrophone& operator=(const SdlMicrophone&) = delete;

    std::string description() const override { return _name; }
    MicrophoneState state() const override;
    std::string problem() const override { return _problem; }
    void Start() override;
    void Stop() override;
    std::size_t Read(float* out, std::size_t max) override;

  private:
    SdlMicrophone(std::string name, bool ownsSubsystem);
    static void Callback(void* self, Uint8* stream, int bytes);

    std::string _name;
    bool _ownsSubsystem = false;
    SDL_AudioDeviceID _device = 0;
    MicrophoneState _state = MicrophoneState::Closed;
    mutable std::string _problem;
    std::mutex _lock;            // the buffer, between SDL's thread and the main thread
    std::vector<float> _buffer;  // captured, not yet read
};

}  // namespace pw
