/*
 * Chooses one of nineteen story templates by the stored unit and lesson and builds it when the
 * scene starts. ROWS ties each pair to a Template member; Describe registers the members under
 * their row names, and Start passes the same table to BuildLessonTemplate. The result is kept in
 * _story.
 */
#include "listen_practise/story_controller.h"

#include <array>

#include "listen_practise/lesson_template.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "shell/global_const.h"
#include "shell/scenes.h"

namespace pw {
namespace {

using S = StoryController;
// The story of each lesson; its template's behaviour loads from that lesson's folder.
constexpr std::array<S::Row, 19> ROWS{{
    {1, 3, "U1L3_HelloImAyeAye", &S::U1L3_HelloImAyeAye},
    {1, 4, "U1L4_GoodMorning", &S::U1L4_GoodMorning},
    {1, 5, "U1L5_WhatsYourName", &S::U1L5_WhatsYourName},
    {1, 6, "U1L6_HowAreYou", &S::U1L6_HowAreYou},
    {2, 6, "U2L6_TheNoisyAnimals", &S::U2L6_TheNoisyAnimals},
    {3, 6, "U3L6_TheRedAnt", &S::U3L6_TheRedAnt},
    {4, 1, "U4L1_TouchYourNose", &S::U4L1_TouchYourNose},
    {4, 3, "U4L3_TouchYourHead", &S::U4L3_TouchYourHead},
    {4, 5, "U4L5_TouchYourKnee", &S::U4L5_TouchYourKnee},
    // The menu sends unit 5 lesson 6 to the song host; this row is reached only when
    // the scene is loaded by name with that pair stored.
    {5, 6, "U5L6_DoYouLikeApples", &S::U5L6_DoYouLikeApples},
    {6, 5, "U6L5_HowMany", &S::U6L5_HowMany},
    {7, 1, "U7L1_StandUp", &S::U7L1_StandUp},
    {7, 3, "U7L3_TouchYourFriend", &S::U7L3_TouchYourFriend},
    {7, 5, "U7L5_LookAllThePicture", &S::U7L5_LookAllThePicture},
    {8, 1, "U8L1_MyFamily", &S::U8L1_MyFamily},
    {8, 3, "U8L3_HisHerNameIs", &S::U8L3_HisHerNameIs},
    {8, 4, "U8L4_IHaveAAn", &S::U8L4_IHaveAAn},
    {8, 5, "U8L5_howOldAreYou", &S::U8L5_howOldAreYou},
    {8, 6, "U8L6_ThisIsMyFamily", &S::U8L6_ThisIsMyFamily},
}};

}  // namespace

// The span refers to the constant ROWS, which lives as long as the program, so callers need not
// copy it.
std::span<const StoryController::Row> StoryController::Table() {
    return ROWS;
}

void StoryController::Describe(Describer& d) {
    d.Field("canvas", canvas);
    // Templates are registered through their rows, so a Template member without a row would be
    // neither described nor built. Row order is also the order of the described fields.
    for (const Row& row : ROWS)
        d.Field(row.field, this->*row.tmpl);
    d.State("_story", _story);
    d.State("_unit", _unit);
    d.State("_lesson", _lesson);
    d.Op("OnBackPressed", this, &StoryController::OnBackPressed);
}

void StoryController::Start() {
    _unit = PlayerPrefs::GetInt(GlobalConst::UNIT_NUMBER);
    _lesson = PlayerPrefs::GetInt(GlobalConst::LESSON_NUMBER);
    // Unit 4 with lesson 3 matches the row of U4L3_TouchYourHead, while unit 4 with lesson 2 has
    // no row.
    _story = BuildLessonTemplate(*this, Table(), _unit, _lesson, canvas);
}

void StoryController::OnBackPressed() {
    SceneManager::LoadScene(Scenes::LISTEN_PRACTISE);
}

}  // namespace pw
