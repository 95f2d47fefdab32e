/*
 * Keeps the list of registered sources and moves their voices on. With the frame clock, the audio
 * phase turns frame time into whole frames for Advance; with the device clock it only copies
 * settings, and positions move as blocks are mixed. The functions ending in Locked take no lock
 * themselves: the mutex is not recursive, so their caller must already hold it.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"

namespace pw {

AudioSystem::AudioSystem(Runtime& runtime, AudioClock clock)
    : _clock(clock),
      _slot(runtime.Provide(&Services::audio, this)),
      _hook(runtime.AddFrameHook(FramePhase::Audio, [this](double dt) { OnAudioPhase(dt); })) {}

AudioSystem::~AudioSystem() {
    for (AudioSource* s : _sources)
        s->_system = nullptr;
}

void AudioSystem::Add(AudioSource& source) {
    if (source._system == this) return;
    // Done before taking this system's lock, so the two systems' locks are never held together.
    if (source._system) source._system->Remove(source);
    const auto held = Hold();
    source._system = this;
    _sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    const auto held = Hold();
    std::erase(_sources, &source);
    source._system = nullptr;
}

void AudioSystem::OnAudioPhase(double dt) {
    if (_clock == AudioClock::Device) {
        const auto held = Hold();
        PublishLocked();
        return;
    }
    // Written this way round to reject NaN too, which would stay in _elapsed for good.
    if (!(dt > 0)) return;
    _elapsed += dt;
    // Steps of 0.01 ms are 0.48 frames each: the first rounds to 0, the second totals 0.96 and
    // yields one frame.
    const auto now = static_cast<int64_t>(std::llround(_elapsed * RATE));
    const int64_t frames = now - _clockFrames;
    _clockFrames = now;
    if (frames > 0) Advance(frames, RATE);
}

void AudioSystem::Advance(int64_t frames, int rate) {
    const auto held = Hold();
    for (AudioSource* s : _sources)
        if (s->_voice.playing()) s->_voice.Advance(frames, rate, s->looping());
}

void AudioSystem::PublishLocked() {
    for (AudioSource* s : _sources)
        s->PublishLocked(_duck);
}

void AudioSystem::SetDucking(float gain) {
    const auto held = Hold();
    _duck = std::clamp(gain, 0.0f, 1.0f);
}

void AudioSystem::Mix(float* out, int frames, int channels, int rate) {
    const auto held = Hold();
    PublishLocked();
    MixLocked(out, frames, channels, rate);
}

void AudioSystem::MixPublished(float* out, int frames, int channels, int rate) {
    const auto held = Hold();
    MixLocked(out, frames, channels, rate);
}

void AudioSystem::MixLocked(float* out, int frames, int channels, int rate) {
    // The voice pointers gathered here are good only while the lock is held, so each block
    // rebuilds the list.
    _inputs.clear();
    for (AudioSource* s : _sources)
        if (s->_voice.playing()) _inputs.push_back({&s->_voice, s->_mixGain, s->_mixLooping});
    Mixer::Render(_inputs, out, frames, channels, rate);
}

}  // namespace pw
