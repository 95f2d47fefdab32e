#include "stories/lyric_song.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/res/resources.h"
#include "shared/lyric_pulse.h"

namespace pw {

void LyricSong::Describe(Describer& d) {
    d.Field("lyrics", lyrics);
    d.State("audioSource", audioSource);
    d.State("path", path);
}

void LyricSong::CheckContent(std::vector<std::string>& problems) const {
    CheckLyrics(lyrics, "lyrics", _song.lyricCount, problems);
}

// A missing clip leaves the song silent and still, which the screen survives: a warning.
void LyricSong::CheckContentWarnings(std::vector<std::string>& warnings) const {
    if (const std::string at = path + std::string(_song.clip); !Resources::Clip(at))
        warnings.push_back("no audio clip at \"" + at + "\"");
}

void LyricSong::Start() {
    audioSource = gameObject()->AddComponent<AudioSource>();
    // A missing clip leaves the source empty: the song is silent and stays at 0.
    audioSource->SetClip(Resources::Clip(path + std::string(_song.clip)));
    audioSource->loop = true;
    audioSource->Play();
}

void LyricSong::Update() {
    const int32_t t = PlayTenths(audioSource);
    if (_song.logsTime == LogsTime::Yes) Log::Line(std::to_string(t));
    ApplyTimeline<LyricCue>(_song.timeline, t, [this](const LyricCue& cue, int32_t) {
        if (cue.pulse < 0)
            DisableButtonSizing();
        else
            EnableCurrentButtonSizing(cue.pulse);
    });
}

void LyricSong::EnableCurrentButtonSizing(int32_t index) {
    PulseOnly(lyrics, index);
}

void LyricSong::DisableButtonSizing() {
    StopPulses(lyrics);
}

}  // namespace pw
