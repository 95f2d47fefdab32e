// Every preference key, in one place: no screen reads or writes a key not named here.
#pragma once

#include <string_view>

namespace pw {

struct GlobalConst {
    GlobalConst() = delete;

    static constexpr std::string_view MUSIC_VOL = "MusicVol";                // float, 0.5
    static constexpr std::string_view SOUND_VOL = "SoundVol";                // float, 0.5
    static constexpr std::string_view MUSIC_MUTE = "MusicMute";              // int, 1 muted
    static constexpr std::string_view SOUND_MUTE = "SoundMute";              // int, 1 muted
    static constexpr std::string_view PARENTAL_MESSAGE = "ParentalMessage";  // int, 1 seen
    static constexpr std::string_view TROPHY_COUNT = "TrophyCount";          // int, 0
    // The lesson channel: the menu writes the pair before it loads a lesson's scene.
    static constexpr std::string_view UNIT_NUMBER = "UNIT_NUMBER";      // int, 1 to 8
    static constexpr std::string_view LESSON_NUMBER = "LESSON_NUMBER";  // int, 1 to 6
    // The unit whose lessons the menu showed last; written and read by the menu only.
    static constexpr std::string_view SHOWN_UNIT = "SHOWN_UNIT";  // int, 0: none
    // Written when a lesson ends (the dialogue, the songs, letters and six words); no
    // screen reads it. Not to be confused with SHOWN_UNIT.
    static constexpr std::string_view SHOW_UNIT = "SHOW_UNIT";  // int
};

}  // namespace pw
