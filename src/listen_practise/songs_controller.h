// The song host ("SongsScene"): like the story host, it reads the stored unit and
// lesson when it starts and instantiates that lesson's song template under its canvas;
// a pair without a row, or an empty template field, leaves only the stage and its back
// button.
//
// Fields, in order: U4L6_HeadShoulderKneesToes, U5L6_DoYouLikeApples,
// U6L6_GiveMeSomeBananas, U7L6_ActionSong, then one for each song the course adds under
// another name (CourseTemplates), canvas, _unit, _lesson, _story.
#pragma once

#include <span>
#include <string_view>

#include "listen_practise/lesson_template.h"
#include "platform/core/behaviour.h"
#include "platform/core/template.h"

namespace pw {

class SongsController final : public Typed<SongsController, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "SongsController";

    // One of its template fields, by name.
    using Row = LessonTemplateField<SongsController>;
    static std::span<const Row> Table();

    Template U4L6_HeadShoulderKneesToes;
    Template U5L6_DoYouLikeApples;
    Template U6L6_GiveMeSomeBananas;
    Template U7L6_ActionSong;
    GameObject* canvas = nullptr;

    void Describe(Describer& d) override;

    void Start() override;

    void OnBackPressed();

    GameObject* story() const { return _story; }

  private:
    CourseTemplates _courseTemplates;  // lessons of the course that no field above names
    int32_t _unit = 0;
    int32_t _lesson = 0;
    GameObject* _story = nullptr;
};

}  // namespace pw
