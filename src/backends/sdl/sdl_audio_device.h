// The sound device: 48 kHz stereo float, mixed on the device's own thread.
//
// The device calls back for DEVICE_FRAMES frames (5.3 ms) at a time and the mixer
// renders them there and then, so a slow frame on the main thread never leaves the
// device without sound, and a sound started in a frame is heard from the next block:
// at most one block after it was started. The play positions the behaviours read lead
// what is heard by about the one block the device is playing.
//
// No device (none configured, as on a build machine, or one that fails to open): the
// app runs on silent with one log line, and the sources follow frame time instead.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace pw {

class SdlAudioDevice {
  public:
    static constexpr int RATE = 48000;
    static constexpr int CHANNELS = 2;
    static constexpr int DEVICE_FRAMES = 256;  // what one call of the mixer renders

    // Renders `frames` interleaved stereo frames into `out`; called on the device's thread.
    using MixFunction = std::function<void(float* out, int frames)>;

    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output device, silent until SetMix; false, after one log line,
    // when there is none. Needs SDL's audio subsystem, which this starts.
    bool Open();
    bool isOpen() const { return _device != 0; }
    // What the device plays from now on (nothing: silence). Returns once no block is
    // being mixed with the one before, so that may go.
    void SetMix(MixFunction mix);
    // Stops the device; it calls nothing any more.
    void Close();

    // Frames given to the device since it opened.
    int64_t framesGiven() const { return _given.load(std::memory_order_relaxed); }
    // Frames the device takes at a time.
    int framesPerBlock() const { return _blockFrames; }

  private:
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID _device = 0;
    bool _ownsSubsystem = false;
    MixFunction _mix;  // changed only with the device locked
    int _blockFrames = DEVICE_FRAMES;
    std::atomic<int64_t> _given{0};
};

}  // namespace pw
