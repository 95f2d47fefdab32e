// The preference keys every screen shares. These six are the only keys kept as
// constants; the lesson channel's keys ("UNIT_NUMBER", "LESSON_NUMBER", "SHOWN_UNIT",
// "SHOW_UNIT") stand as literals where they are used.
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
};

}  // namespace pw
