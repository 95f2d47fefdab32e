// What the two looping lyric songs share (the body song of unit 4 and the fruit song of
// unit 6): on start the song adds its own audio source, loads its clip from its lesson's
// folder and plays it in a loop; every frame it follows its timeline, on which each row
// makes one lyric line pulse or stops them all. The song starts again from 0 when the
// clip wraps, and the row at 0 stops the pulse left from the end of the last pass.
//
// Fields, in order: lyrics (the lines, each with a ButtonSizing), audioSource (added on
// start), path (the lesson's folder, set by the song's constructor).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "shared/song_timeline.h"

namespace pw {

class AudioSource;

class LyricSong : public Behaviour {
  public:
    // A row's action: every lyric stops, or lyric `lyric` pulses alone.
    static LyricCue StopAll() { return {}; }
    static LyricCue Pulse(int32_t lyric) { return {.pulse = lyric}; }

    enum class LogsTime { No, Yes };
    // What differs from song to song.
    struct Song {
        std::string_view path;  // the lesson's resource folder
        std::string_view clip;  // the clip's name in it
        std::size_t lyricCount;
        LogsTime logsTime;
        std::span<const TimelineRow<LyricCue>> timeline;
    };

    std::vector<GameObject*> lyrics;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;
    void CheckContentWarnings(std::vector<std::string>& warnings) const override;

    void Start() override;
    void Update() override;

    void EnableCurrentButtonSizing(int32_t index);
    void DisableButtonSizing();

    AudioSource* source() const { return audioSource; }
    const Song& song() const { return _song; }

  protected:
    explicit LyricSong(const Song& song) : path(song.path), _song(song) {}
    LyricSong(const LyricSong&) = default;

  private:
    AudioSource* audioSource = nullptr;
    std::string path;
    Song _song;
};

}  // namespace pw
