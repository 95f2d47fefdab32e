#include "shared/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "shared/global_const.h"

namespace pw {

void AudioManager::Describe(Describer& d) {
    d.State("Instance", Instance);
    d.Field("audioSourceMusic", audioSourceMusic);
    d.Field("audioSourceSounds", audioSourceSounds);
    d.Field("clipClick", clipClick);
    d.Field("clipCorrect", clipCorrect);
    d.Field("clipWrong", clipWrong);
    d.State("_isMusicMute", _isMusicMute.get());
    d.State("_isSoundMute", _isSoundMute);
    d.State("_musicVol", _musicVol.get());
    d.State("_soundVol", _soundVol.get());
    d.Op("SetMusicVol", this, &AudioManager::SetMusicVol);
    d.Op("SetSoundVol", this, &AudioManager::SetSoundVol);
    d.Op("SetMusicMute", this, &AudioManager::SetMusicMute);
    d.Op("SetSoundMute", this, &AudioManager::SetSoundMute);
    d.Op("IsMusicMute", this, &AudioManager::IsMusicMute);
    d.Op("IsMusicPlaying", this, &AudioManager::IsMusicPlaying);
    d.Op("PlayBtnClick", this, &AudioManager::PlayBtnClick);
    d.Op("PlayCorrect", this, &AudioManager::PlayCorrect);
    d.Op("PlayWrong", this, &AudioManager::PlayWrong);
}

namespace {

// A stored volume is outside input: anything but a number from 0 to 1 would reach the
// mixer as is, so a value that is no number reads as the default and others are clamped.
float StoredVolume(std::string_view key) {
    constexpr float DEFAULT_VOLUME = 0.5f;
    const float stored = PlayerPrefs::GetFloat(key, DEFAULT_VOLUME);
    return std::isnan(stored) ? DEFAULT_VOLUME : std::clamp(stored, 0.0f, 1.0f);
}

}  // namespace

void AudioManager::Awake() {
    if (Instance.Claim(this)) {
        GameObject::DontDestroyOnLoad(gameObject());
    } else {
        GameObject::Destroy(gameObject());
    }
    // Both branches read the store: a second copy refreshes the remembered values.
    _musicVol = StoredVolume(GlobalConst::MUSIC_VOL);
    _soundVol = StoredVolume(GlobalConst::SOUND_VOL);
    _isMusicMute = PlayerPrefs::GetInt(GlobalConst::MUSIC_MUTE, 0) == 1;
    _isSoundMute = PlayerPrefs::GetInt(GlobalConst::SOUND_MUTE, 0) == 1;
}

void AudioManager::OnDestroy() {
    Instance.Release(this);
}

void AudioManager::Start() {
    if (audioSourceMusic) {
        audioSourceMusic->volume = _musicVol;
        audioSourceMusic->mute = _isMusicMute;
        audioSourceMusic->loop = true;
    }
    for (AudioSource* source : audioSourceSounds) {
        if (!source) continue;
        source->volume = _soundVol;
        source->mute = _isSoundMute;
        source->loop = false;
        source->playOnAwake = false;
    }
}

void AudioManager::SetMusicVol(float vol) {
    _musicVol = vol;
    if (audioSourceMusic) audioSourceMusic->volume = vol;
}

void AudioManager::SetSoundVol(float vol) {
    for (AudioSource* source : audioSourceSounds)
        if (source) source->volume = vol;
}

void AudioManager::SetMusicMute(bool isMute) {
    if (audioSourceMusic) audioSourceMusic->mute = isMute;
    _isMusicMute = isMute;
    PlayerPrefs::SetInt(GlobalConst::MUSIC_MUTE, isMute ? 1 : 0);
}

void AudioManager::SetSoundMute(bool isMute) {
    for (AudioSource* source : audioSourceSounds)
        if (source) source->mute = isMute;
}

bool AudioManager::IsMusicPlaying() const {
    return audioSourceMusic && audioSourceMusic->isPlaying();
}

void AudioManager::PlayMusic(const ClipRef& clip) {
    if (!audioSourceMusic) return;
    audioSourceMusic->SetClip(clip);
    audioSourceMusic->Play();
}

// An empty clip is served like any other: the free source takes it and so falls silent.
void AudioManager::PlaySound(const ClipRef& clip) {
    for (AudioSource* source : audioSourceSounds) {
        if (!source || source->isPlaying()) continue;
        source->SetClip(clip);
        source->Play();
        return;
    }
    // Every source is busy: the effect is dropped rather than cutting another short.
    Log::Line("Every sound source is playing: " + (clip ? clip->name : std::string("no clip")) +
              " not played.");
}

}  // namespace pw
