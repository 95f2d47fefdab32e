/*
 * Chooses a story template by the stored unit and lesson and builds it under the canvas. ROWS
 * pairs a field name with a pointer to the member that holds the template; Describe walks it to
 * expose the fields, and Start passes it through Table to BuildLessonTemplate together with the
 * course's own templates. _story keeps the result for the accessor.
 */
#include "listen_practise/story_controller.h"

#include "listen_practise/lesson_template.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "shared/global_const.h"
#include "shared/scenes.h"

namespace pw {
namespace {

using S = StoryController;
// Its templates; which lesson each belongs to is the course's (shared/course.h).
constexpr S::Row ROWS[] = {
    {"U1L3_HelloImAyeAye", &S::U1L3_HelloImAyeAye},
    {"U1L4_GoodMorning", &S::U1L4_GoodMorning},
    {"U1L5_WhatsYourName", &S::U1L5_WhatsYourName},
    {"U1L6_HowAreYou", &S::U1L6_HowAreYou},
    {"U2L6_TheNoisyAnimals", &S::U2L6_TheNoisyAnimals},
    {"U3L6_TheRedAnt", &S::U3L6_TheRedAnt},
    {"U4L1_TouchYourNose", &S::U4L1_TouchYourNose},
    {"U4L3_TouchYourHead", &S::U4L3_TouchYourHead},
    {"U4L5_TouchYourKnee", &S::U4L5_TouchYourKnee},
    // The menu sends unit 5 lesson 6 to the song host; this row is reached only when
    // the scene is loaded by name with that pair stored.
    {"U5L6_DoYouLikeApples", &S::U5L6_DoYouLikeApples},
    {"U6L5_HowMany", &S::U6L5_HowMany},
    {"U7L1_StandUp", &S::U7L1_StandUp},
    {"U7L3_TouchYourFriend", &S::U7L3_TouchYourFriend},
    {"U7L5_LookAllThePicture", &S::U7L5_LookAllThePicture},
    {"U8L1_MyFamily", &S::U8L1_MyFamily},
    {"U8L3_HisHerNameIs", &S::U8L3_HisHerNameIs},
    {"U8L4_IHaveAAn", &S::U8L4_IHaveAAn},
    {"U8L5_howOldAreYou", &S::U8L5_howOldAreYou},
    {"U8L6_ThisIsMyFamily", &S::U8L6_ThisIsMyFamily},
};

}  // namespace

// The span points into the constant ROWS array, so it stays valid for the whole run and callers
// need not copy it.
std::span<const StoryController::Row> StoryController::Table() {
    return ROWS;
}

void StoryController::Describe(Describer& d) {
    d.Field("canvas", canvas);
    // Fields are described in the order of ROWS, so moving a row changes the field order that the
    // header lists.
    for (const Row& row : ROWS)
        d.Field(row.field, this->*row.tmpl);
    // Takes Table as well, so that the course's additional templates can be told apart from the
    // fields already named above.
    _courseTemplates.Describe(d, Scenes::LISTEN_PRACTISE_STORIES, Table());
    d.State("_story", _story);
    d.State("_unit", _unit);
    d.State("_lesson", _lesson);
    d.Op("OnBackPressed", this, &StoryController::OnBackPressed);
}

void StoryController::Start() {
    _unit = PlayerPrefs::GetInt(GlobalConst::UNIT_NUMBER);
    _lesson = PlayerPrefs::GetInt(GlobalConst::LESSON_NUMBER);
    // Start does not test the result: _story is simply stored, and OnBackPressed does not depend
    // on it.
    _story =
        BuildLessonTemplate(*this, Table(), _courseTemplates, Course::Find(_unit, _lesson), canvas);
}

void StoryController::OnBackPressed() {
    SceneManager::LoadScene(Scenes::LISTEN_PRACTISE);
}

}  // namespace pw
