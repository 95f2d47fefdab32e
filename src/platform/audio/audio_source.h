// An audio source: plays one clip at a time on the scene object that carries it.
//
// Settings (fields, in this order): clip, playing, time, volume (0 to 1, default 1),
// mute, loop, playOnAwake (default true). `playing` and `time` are the live state,
// listed so that `dump` and `dump-object` show them; writing them from content has the
// effect of Play/Stop and SetTime.
//
// Playback: Play() starts the clip from the beginning (again, if it was playing); a new
// clip ends the old one; a clip that reaches its end stops and rewinds to 0, unless the
// source loops, when it wraps to 0. A muted source is silent but keeps moving. Only an
// active and enabled source plays: disabling it stops it.
//
// playOnAwake: the source plays its clip by itself each time it becomes enabled, that
// is as its scene is created (OnEnable runs with Awake, before the scene's first frame),
// and again whenever it is switched back on. It is the setting a song screen relies on
// to hear its song when the scene starts.
//
// The play position advances in the audio phase of the frame, after Update: a source
// started in Update reads 0 in that Update and one frame's time in the next. On the
// desktop it advances as the device's thread mixes, and the calls below hold the audio
// system's lock for that.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>

#include "platform/audio/voice.h"
#include "platform/core/behaviour.h"

namespace pw {

class AudioSystem;

class AudioSource final : public Typed<AudioSource, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "AudioSource";

    AudioSource() = default;
    // A copy takes the settings and the clip, never the playback or the registration.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::string_view DumpKey() const override { return "audioSource"; }
    void Describe(Describer& d) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const ClipRef& clip() const { return _voice.clip(); }
    // Ends whatever was playing; Play() starts the new clip.
    void SetClip(ClipRef clip);

    void Play();
    void Stop();
    bool isPlaying() const;
    // The play position in seconds.
    double time() const;
    void SetTime(float seconds);

    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;
    // Whether AudioSystem::SetDucking lowers this source (a setting of code, not content):
    // the one that plays a recording and its model line keeps its level.
    Ducking ducking = Ducking::Ducked;

    // The play head, for tests and tools on the main thread (a device may be mixing:
    // hold the audio system's lock to read it while sound plays).
    Voice& voice() { return _voice; }
    Looping looping() const { return loop ? Looping::On : Looping::Off; }
    float gain() const { return mute ? 0.0f : volume; }

  private:
    friend class AudioSystem;
    void Leave();
    std::unique_lock<std::mutex> Hold() const;
    void PublishLocked(float duck) {
        _mixGain = gain() * (ducking == Ducking::Ducked ? duck : 1.0f);
        _mixLooping = looping();
    }

    Voice _voice;
    AudioSystem* _system = nullptr;  // the one it registered with, while it lives
    // The settings as the mixer sees them, written under the lock.
    float _mixGain = 1;
    Looping _mixLooping = Looping::Off;
};

}  // namespace pw
