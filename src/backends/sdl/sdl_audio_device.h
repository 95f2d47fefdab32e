// The sound device: 48 kHz stereo float, fed from the main thread.
//
// The engine's mixer runs on the main thread only (AudioClock::Device), so the device
// is opened without a callback and the backend queues blocks into it: once after every
// frame and about once a millisecond while the frame pacer waits. The queue is kept
// short (QUEUE_FRAMES), so the play positions the behaviours read, which advance by
// what was mixed, lead what is heard by at most the queue plus the device's own buffer
// of DEVICE_FRAMES: about 30 ms.
//
// No device (none configured, as on a build machine, or one that fails to open): the
// app runs on silent with one log line, and the sources follow frame time instead.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace pw {

class SdlAudioDevice {
  public:
    static constexpr int RATE = 48000;
    static constexpr int CHANNELS = 2;
    static constexpr int DEVICE_FRAMES = 512;  // the device's own buffer
    static constexpr int BLOCK_FRAMES = 256;   // what one call of the mixer renders
    static constexpr int QUEUE_FRAMES = 768;   // topped up to at least this much

    // Renders `frames` interleaved stereo frames into `out`.
    using MixFunction = std::function<void(float* out, int frames)>;

    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output device; false, after one log line, when there is none.
    // Needs SDL's audio subsystem, which this starts.
    bool Open();
    bool isOpen() const { return _device != 0; }

    // Mixes blocks until the device holds at least QUEUE_FRAMES frames not yet played.
    void TopUp(const MixFunction& mix);

    // Frames queued and not yet taken by the device.
    int64_t queuedFrames() const;
    // Frames given to the device since it opened.
    int64_t framesQueuedTotal() const { return _queuedTotal; }

  private:
    SDL_AudioDeviceID _device = 0;
    bool _ownsSubsystem = false;
    std::vector<float> _block;
    int64_t _queuedTotal = 0;
};

}  // namespace pw
