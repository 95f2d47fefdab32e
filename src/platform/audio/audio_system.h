// The audio service: the live audio sources and the clock that moves them.
//
// Sources join when they are created (Awake) and leave when they are destroyed; the
// list keeps creation order. Sources are made, changed and read on the main thread;
// with the device clock their blocks are mixed on the sound device's own thread, so
// every change to a source's play state, and every block mixed, holds the system's
// lock (Hold()). A source's volume, mute and loop reach that thread as published: at
// every frame's audio phase, and by Play() for the source it starts.
//
// Two clocks, chosen by whoever sets the service up:
//   AudioClock::FrameTime (headless): in the frame's audio phase every playing source
//     advances by the frame time, counted in whole frames at RATE from the total frame
//     time so that no rounding accumulates (1/60 s is 800 frames, every frame).
//   AudioClock::Device (desktop): the audio phase only publishes the settings; the
//     device pulls blocks with MixPublished() on its thread, a few milliseconds at a
//     time, whatever the main thread is doing. The sources advance by exactly what was
//     mixed, so the play positions follow what the device is given.
// Both clocks move sources through the same Voice::Advance.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // interleaved floats, cleared first) and advances each source by them; publishes
    // the sources' settings first. Main thread.
    void Mix(float* out, int frames, int channels = CHANNELS, int rate = RATE);
    // The same with the settings published last: what the device's thread calls.
    void MixPublished(float* out, int frames, int channels = CHANNELS, int rate = RATE);
    // Advances every playing source by `frames` frames at `rate` without rendering.
    void Advance(int64_t frames, int rate = RATE);

    // Keeps the mixer off the sources while it is held (the sources take it themselves).
    std::unique_lock<std::mutex> Hold() { return std::unique_lock(_lock); }

    // The pace each clip starts at (Play asks, on the main thread); Normal without a rule.
    using PaceRule = std::function<Pace(const AudioClip& clip)>;
    void SetPaceRule(PaceRule rule) { _paceRule = std::move(rule); }
    Pace PaceFor(const AudioClip& clip) const { return _paceRule ? _paceRule(clip) : Pace::Normal; }

    // Every source but those that keep their level (AudioSource::ducking) is mixed at
    // `gain` times its own, from the next block (published like volume); 1 undoes it.
    // While a child records and hears the take, the music stays in the background.
    void SetDucking(float gain);
    float ducking() const { return _duck; }

    // Live sources in creation order.
    const std::vector<AudioSource*>& sources() const { return _sources; }

  private:
    friend class AudioSource;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void OnAudioPhase(double dt);
    void PublishLocked();
    void MixLocked(float* out, int frames, int channels, int rate);

    AudioClock _clock;
    std::vector<AudioSource*> _sources;
    std::vector<MixInput> _inputs;  // reused by Mix so that a block allocates nothing
    double _elapsed = 0;            // frame time seen by the audio phase, seconds
    int64_t _clockFrames = 0;       // _elapsed in whole frames at RATE
    std::mutex _lock;
    PaceRule _paceRule;
    float _duck = 1;
    Subscription _slot;
    Subscription _hook;
};

}  // namespace pw
