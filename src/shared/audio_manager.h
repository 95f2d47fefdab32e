// The app's one audio service: the background music on its own looping source, and
// short effects on a fixed pool of sources given by the content. It lives on an object
// of the start-up scene that survives every later scene load, so the music plays on from
// screen to screen. Screens reach it through Instance.
//
// On creation it reads its four preferences once (volumes default 0.5 and are kept
// within 0 to 1, mutes off); only the music mute is ever written back. An effect plays
// on the first source of the pool that is not playing; when every source is playing
// the request is dropped with a log line: no playing effect is cut short, and the
// caller goes on. Nothing here creates a source while the app runs.
//
// Fields, in order: Instance (static), audioSourceMusic, audioSourceSounds, clipClick,
// clipCorrect, clipWrong, _isMusicMute (static), _isSoundMute, _musicVol (static),
// _soundVol (static).
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/per_runtime.h"

namespace pw {

class AudioSource;

class AudioManager final : public Typed<AudioManager, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "AudioManager";

    static inline InstanceSlot<AudioManager> Instance;  // per runtime; null once it has gone

    AudioSource* audioSourceMusic = nullptr;
    std::vector<AudioSource*> audioSourceSounds;
    ClipRef clipClick;
    ClipRef clipCorrect;
    ClipRef clipWrong;

    void Describe(Describer& d) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The remembered values; writing one touches no source and no preference.
    static bool IsMute() { return _isMusicMute; }
    static void SetIsMute(bool mute) { _isMusicMute = mute; }
    static float SoundVolume() { return _soundVol; }
    static void SetSoundVolume(float vol) { _soundVol = vol; }
    static float MusicVolume() { return _musicVol; }
    static void SetMusicVolume(float vol) { _musicVol = vol; }

    void SetMusicVol(float vol);
    void SetSoundVol(float vol);
    // The only setting that is stored: "MusicMute" 1 or 0.
    void SetMusicMute(bool isMute);
    void SetSoundMute(bool isMute);
    bool IsMusicMute() const { return _isMusicMute; }
    bool IsMusicPlaying() const;

    void PlayBtnClick() { PlaySound(clipClick); }
    void PlayCorrect() { PlaySound(clipCorrect); }
    void PlayWrong() { PlaySound(clipWrong); }
    // Plays from the start, also when the same clip is already playing; it loops.
    void PlayMusic(const ClipRef& clip);
    void PlaySound(const ClipRef& clip);
    // Does nothing, as the operation has always done; kept because screens name it.
    void PlayLearnAndPlay(const ClipRef&) {}

  private:
    // Static for the screens, which read them without an instance, but per runtime.
    static inline PerRuntime<bool> _isMusicMute{false};
    bool _isSoundMute = false;
    static inline PerRuntime<float> _musicVol{0.5f};
    static inline PerRuntime<float> _soundVol{0.5f};
};

}  // namespace pw
