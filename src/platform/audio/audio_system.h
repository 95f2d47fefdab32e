// The audio service: the live audio sources and the clock that moves them.
//
// Sources join when they are created (Awake) and leave when they are destroyed; the
// list keeps creation order. There is one thread and nothing is locked: every call here,
// Mix included, is made on the main thread.
//
// Two clocks, chosen by whoever sets the service up:
//   AudioClock::FrameTime (headless): in the frame's audio phase every playing source
//     advances by the frame time, counted in whole frames at RATE from the total frame
//     time so that no rounding accumulates (1/60 s is 800 frames, every frame).
//   AudioClock::Device (desktop): the audio phase does nothing; the backend pulls
//     blocks with Mix() on the main thread, once a frame, as many frames as its device
//     queue needs, and queues them to the device. The sources advance by exactly what
//     was mixed, so the play positions follow what the device is given.
// Both clocks move sources through the same Voice::Advance.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/core/subscription.h"

namespace pw {

class Runtime;
class AudioSource;

enum class AudioClock { FrameTime, Device };

class AudioSystem {
  public:
    static constexpr int RATE = 48000;  // the mixer's rate; clips are loaded at it
    static constexpr int CHANNELS = 2;

    // Takes the runtime's audio slot and audio phase until it goes.
    explicit AudioSystem(Runtime& runtime, AudioClock clock = AudioClock::FrameTime);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioClock clock() const { return _clock; }

    // Renders `frames` frames of every playing source into `out` (frames × channels
    // interleaved floats, cleared first) and advances each source by them.
    void Mix(float* out, int frames, int channels = CHANNELS, int rate = RATE);
    // Advances every playing source by `frames` frames at `rate` without rendering.
    void Advance(int64_t frames, int rate = RATE);

    // Live sources in creation order.
    const std::vector<AudioSource*>& sources() const { return _sources; }

  private:
    friend class AudioSource;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void OnAudioPhase(double dt);

    AudioClock _clock;
    std::vector<AudioSource*> _sources;
    std::vector<MixInput> _inputs;  // reused by Mix so that a block allocates nothing
    double _elapsed = 0;            // frame time seen by the audio phase, seconds
    int64_t _clockFrames = 0;       // _elapsed in whole frames at RATE
    Subscription _slot;
    Subscription _hook;
};

}  // namespace pw
