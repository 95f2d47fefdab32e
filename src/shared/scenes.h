// The names of every scene the app loads. A load always replaces the whole scene; only
// the audio service survives it.
#pragma once

#include <string_view>

namespace pw {

struct Scenes {
    Scenes() = delete;

    static constexpr std::string_view LOADING = "1_Loading";
    static constexpr std::string_view MAIN_MENU = "2_MainMenu";
    static constexpr std::string_view LISTEN_PRACTISE = "ListenAndPractiseMenu";
    static constexpr std::string_view LEARN_AND_PLAY = "LearnAndPlay";
    static constexpr std::string_view PICTIONARY = "Pictionary";
    static constexpr std::string_view AUGMENTED_REALITY = "ARScene";
    static constexpr std::string_view ABC_SONG = "SongPlay";
    static constexpr std::string_view LETTERS_OF_THE_WEEK = "LettersOfTheWeek";
    static constexpr std::string_view LISTEN_PRACTISE_STORIES = "ListenAndSayStory";
    static constexpr std::string_view SONGS = "SongsScene";
    static constexpr std::string_view TEACHER_STUDENTS = "TeacherStudents";
};

}  // namespace pw
