#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace pw {

AudioSource::AudioSource(const AudioSource& other)
    : Typed(other),
      volume(other.volume),
      mute(other.mute),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      ducking(other.ducking) {
    _voice.SetClip(other.clip());
}

AudioSource::~AudioSource() {
    Leave();
}

void AudioSource::Describe(Describer& d) {
    // `clip`, `playing` and `time` are views of the voice: read into copies, and carry
    // out what a reader wrote through the same calls a behaviour would make.
    const ClipRef clip0 = clip();
    const bool playing0 = isPlaying();
    const double time0 = time();
    ClipRef clipField = clip0;
    bool playingField = playing0;
    double timeField = time0;
    d.Field("clip", clipField);
    d.Field("playing", playingField);
    d.Field("time", timeField);
    d.Field("volume", volume);
    d.Field("mute", mute);
    d.Field("loop", loop);
    d.Field("playOnAwake", playOnAwake);
    d.Op("Play", this, &AudioSource::Play);
    d.Op("Stop", this, &AudioSource::Stop);
    d.Op("SetTime", this, &AudioSource::SetTime);
    if (clipField != clip0) SetClip(clipField);
    if (playingField != playing0) playingField ? Play() : Stop();
    if (timeField != time0) {
        const auto held = Hold();
        _voice.SetTime(timeField);
    }
}

void AudioSource::Awake() {
    Runtime* rt = gameObject() ? gameObject()->runtime() : nullptr;
    if (rt && rt->services().audio) rt->services().audio->Add(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Leave();
}

std::unique_lock<std::mutex> AudioSource::Hold() const {
    return _system ? _system->Hold() : std::unique_lock<std::mutex>();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    const auto held = Hold();
    // A sound started by a click is heard at its volume from its first block.
    PublishLocked(_system ? _system->ducking() : 1.0f);
    _voice.SetPace(_system && clip() ? _system->PaceFor(*clip()) : Pace::Normal);
    _voice.Play();
}

void AudioSource::Stop() {
    const auto held = Hold();
    _voice.Stop();
}

bool AudioSource::isPlaying() const {
    const auto held = Hold();
    return _voice.playing();
}

double AudioSource::time() const {
    const auto held = Hold();
    return _voice.time();
}

void AudioSource::SetTime(float seconds) {
    const auto held = Hold();
    _voice.SetTime(seconds);
}

void AudioSource::SetClip(ClipRef clip) {
    ClipRef old;
    {
        const auto held = Hold();
        old = _voice.clip();
        _voice.SetClip(std::move(clip));
    }
    // The old clip, if this held it last, is freed outside the lock.
}

void AudioSource::Leave() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

}  // namespace pw
