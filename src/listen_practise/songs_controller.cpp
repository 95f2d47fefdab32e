/*
 * Chooses a song template by the stored unit and lesson and builds it under the canvas. ROWS ties
 * a field name to a member pointer, and the same table serves Describe, which exposes the
 * templates, and Start, which hands it to BuildLessonTemplate. A new template member therefore
 * needs its row here to be described or found.
 */
#include "listen_practise/songs_controller.h"

#include "listen_practise/lesson_template.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "shared/global_const.h"
#include "shared/scenes.h"

namespace pw {
namespace {

using S = SongsController;
// Its templates; which lesson each belongs to is the course's (shared/course.h).
constexpr S::Row ROWS[] = {
    {"U4L6_HeadShoulderKneesToes", &S::U4L6_HeadShoulderKneesToes},
    {"U5L6_DoYouLikeApples", &S::U5L6_DoYouLikeApples},
    {"U6L6_GiveMeSomeBananas", &S::U6L6_GiveMeSomeBananas},
    {"U7L6_ActionSong", &S::U7L6_ActionSong},
};

}  // namespace

std::span<const SongsController::Row> SongsController::Table() {
    return ROWS;
}

void SongsController::Describe(Describer& d) {
    // `this->*row.tmpl` reaches this object's own template, so the static table holds no
    // per-instance data.
    for (const Row& row : ROWS)
        d.Field(row.field, this->*row.tmpl);
    _courseTemplates.Describe(d, Scenes::SONGS, Table());
    d.Field("canvas", canvas);
    d.State("_unit", _unit);
    d.State("_lesson", _lesson);
    d.State("_story", _story);
    d.Op("OnBackPressed", this, &SongsController::OnBackPressed);
}

void SongsController::Start() {
    // Both numbers must be read before Course::Find, which looks the lesson up by them.
    _unit = PlayerPrefs::GetInt(GlobalConst::UNIT_NUMBER);
    _lesson = PlayerPrefs::GetInt(GlobalConst::LESSON_NUMBER);
    _story =
        BuildLessonTemplate(*this, Table(), _courseTemplates, Course::Find(_unit, _lesson), canvas);
}

void SongsController::OnBackPressed() {
    SceneManager::LoadScene(Scenes::LISTEN_PRACTISE);
}

}  // namespace pw
