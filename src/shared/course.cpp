/*
 * Holds the whole course as a compile-time table, one row a lesson, and answers lookups from it.
 * Find computes a row's position from its unit and lesson, so it depends on the row order that
 * InOrder proves during the build. FolderOf does not use the order and searches by behaviour name
 * instead. The table is constant and lives as long as the program, so the pointers and references
 * handed out stay valid.
 */
#include "shared/course.h"

namespace pw {
namespace {

// Short names for the scene constants, which keep the rows of the table readable.
constexpr std::string_view SONG = Scenes::ABC_SONG;
constexpr std::string_view STORY = Scenes::LISTEN_PRACTISE_STORIES;
constexpr std::string_view SONGS = Scenes::SONGS;
constexpr std::string_view LETTERS = Scenes::LETTERS_OF_THE_WEEK;
constexpr std::string_view SIX = Scenes::TEACHER_STUDENTS;

// Units 1 to 8, lessons 1 to 6 in each. Template names are the content's own, odd
// spellings included ("U8L5_howOldAreYou", "U7L5_LookAllThePicture").
constexpr std::array<CourseLesson, Course::UNITS * Course::LESSONS> TABLE{{
    {1, 1, SONG},
    {1, 2, SONG},
    {1, 3, STORY, "U1L3_HelloImAyeAye", "HelloImAyeAyeController",
     "listen_and_practise/unit1/lesson3/"},
    {1, 4, STORY, "U1L4_GoodMorning", "GoodMorningController",
     "listen_and_practise/unit1/lesson4/"},
    {1, 5, STORY, "U1L5_WhatsYourName", "WhatsYourNameController",
     "listen_and_practise/unit1/lesson5/"},
    {1, 6, STORY, "U1L6_HowAreYou", "HowAreYouController", "listen_and_practise/unit1/lesson6/"},
    {2, 1, SIX},
    {2, 2, LETTERS},
    {2, 3, SIX},
    {2, 4, LETTERS},
    {2, 5, SIX},
    {2, 6, STORY, "U2L6_TheNoisyAnimals", "TheNoisyAnimalController",
     "listen_and_practise/unit2/lesson6/"},
    {3, 1, SIX},
    {3, 2, LETTERS},
    {3, 3, SIX},
    {3, 4, LETTERS},
    {3, 5, SIX},
    {3, 6, STORY, "U3L6_TheRedAnt", "TheRedAntController", "listen_and_practise/unit3/lesson6/"},
    {4, 1, STORY, "U4L1_TouchYourNose", "TouchYourNoseController",
     "listen_and_practise/unit4/lesson1/"},
    {4, 2, LETTERS},
    {4, 3, STORY, "U4L3_TouchYourHead", "TouchYourHeadController",
     "listen_and_practise/unit4/lesson3/"},
    {4, 4, LETTERS},
    {4, 5, STORY, "U4L5_TouchYourKnee", "TouchYourKneeController",
     "listen_and_practise/unit4/lesson5/"},
    {4, 6, SONGS, "U4L6_HeadShoulderKneesToes", "HeadShoulderKneesToesController",
     "listen_and_practise/unit4/lesson6/"},
    {5, 1, SIX},
    {5, 2, LETTERS},
    {5, 3, SIX},
    {5, 4, LETTERS},
    {5, 5, SIX},
    {5, 6, SONGS, "U5L6_DoYouLikeApples", "DoYouLikeApplesController",
     "listen_and_practise/unit5/lesson6/"},
    {6, 1, SIX},
    {6, 2, LETTERS},
    {6, 3, SIX},
    {6, 4, LETTERS},
    {6, 5, STORY, "U6L5_HowMany", "HowManyController", "listen_and_practise/unit6/lesson5/"},
    {6, 6, SONGS, "U6L6_GiveMeSomeBananas", "GiveMeSomeBananasController",
     "listen_and_practise/unit6/lesson6/"},
    {7, 1, STORY, "U7L1_StandUp", "EnglishForOurClassController",
     "listen_and_practise/unit7/lesson1/"},
    {7, 2, LETTERS},
    {7, 3, STORY, "U7L3_TouchYourFriend", "TouchYourFriendController",
     "listen_and_practise/unit7/lesson3/"},
    {7, 4, LETTERS},
    {7, 5, STORY, "U7L5_LookAllThePicture", "LookAtThePictureController",
     "listen_and_practise/unit7/lesson5/"},
    {7, 6, SONGS, "U7L6_ActionSong"},
    {8, 1, STORY, "U8L1_MyFamily", "MyFamilyController", "listen_and_practise/unit8/lesson1/"},
    {8, 2, LETTERS},
    {8, 3, STORY, "U8L3_HisHerNameIs", "HisHerNameIsController",
     "listen_and_practise/unit8/lesson3/"},
    {8, 4, STORY, "U8L4_IHaveAAn", "IhaveAAnController", "listen_and_practise/unit8/lesson4/"},
    {8, 5, STORY, "U8L5_howOldAreYou", "HowOldAreYouController",
     "listen_and_practise/unit8/lesson5/"},
    {8, 6, STORY, "U8L6_ThisIsMyFamily", "ThisIsMyFamilyController",
     "listen_and_practise/unit8/lesson6/"},
}};

// Works out which unit and lesson belong at each index and compares them with the row: index 8
// must be unit 8 / 6 + 1 = 2, lesson 8 % 6 + 1 = 3. Only these two numbers are checked, not the
// scene, the names or the folder.
constexpr bool InOrder() {
    for (int i = 0; i < Course::UNITS * Course::LESSONS; ++i)
        if (TABLE[i].unit != i / Course::LESSONS + 1 || TABLE[i].lesson != i % Course::LESSONS + 1)
            return false;
    return true;
}
// A row added, dropped or swapped in the middle stops the build here, instead of making Find
// return the wrong lesson.
static_assert(InOrder(), "one row a lesson, unit by unit");

}  // namespace

const std::array<CourseLesson, Course::UNITS * Course::LESSONS>& Course::Lessons() {
    return TABLE;
}

// Gives null for a unit or lesson outside the course, so the caller must test the result before
// using it.
const CourseLesson* Course::Find(int32_t unit, int32_t lesson) {
    // Both numbers need their own check, as a sum within the table can still be wrong: unit 1,
    // lesson 7 would land on index 6, which is unit 2, lesson 1.
    if (unit < 1 || unit > UNITS || lesson < 1 || lesson > LESSONS) return nullptr;
    // Both numbers count from 1 and the index from 0: unit 4, lesson 3 is 3 * 6 + 2 = 20.
    return &TABLE[(unit - 1) * LESSONS + (lesson - 1)];
}

// The name must match exactly, case included, and it often differs from the template's:
// "U7L1_StandUp" goes with "EnglishForOurClassController". An unknown name gives an empty view.
std::string_view Course::FolderOf(std::string_view behaviour) {
    for (const CourseLesson& row : TABLE)
        if (row.behaviour == behaviour) return row.folder;
    return {};
}

}  // namespace pw
