// The story host ("ListenAndSayStory"): an empty stage that, when it starts, reads the
// unit and lesson the lesson menu stored and instantiates that lesson's story template
// under its canvas; the template's own story behaviour runs it from then on. A pair
// without a row, or a row whose template the content leaves empty (a story not made
// yet), leaves the stage empty with its back button working. Every entry builds a
// fresh instance; the host never replaces or destroys it.
//
// Fields, in order: canvas, the nineteen templates (U1L3_HelloImAyeAye ...
// U8L6_ThisIsMyFamily), then one for each story the course adds under another name
// (CourseTemplates), _story, _unit, _lesson.
#pragma once

#include <span>
#include <string_view>

#include "listen_practise/lesson_template.h"
#include "platform/core/behaviour.h"
#include "platform/core/template.h"

namespace pw {

class StoryController final : public Typed<StoryController, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "StoryController";

    // One of its template fields, by name.
    using Row = LessonTemplateField<StoryController>;
    static std::span<const Row> Table();

    GameObject* canvas = nullptr;
    Template U1L3_HelloImAyeAye;
    Template U1L4_GoodMorning;
    Template U1L5_WhatsYourName;
    Template U1L6_HowAreYou;
    Template U2L6_TheNoisyAnimals;
    Template U3L6_TheRedAnt;
    Template U4L1_TouchYourNose;
    Template U4L3_TouchYourHead;
    Template U4L5_TouchYourKnee;
    Template U5L6_DoYouLikeApples;
    Template U6L5_HowMany;
    Template U7L1_StandUp;
    Template U7L3_TouchYourFriend;
    Template U7L5_LookAllThePicture;
    Template U8L1_MyFamily;
    Template U8L3_HisHerNameIs;
    Template U8L4_IHaveAAn;
    Template U8L5_howOldAreYou;
    Template U8L6_ThisIsMyFamily;

    void Describe(Describer& d) override;

    void Start() override;

    void OnBackPressed();

    GameObject* story() const { return _story; }

  private:
    CourseTemplates _courseTemplates;  // lessons of the course that no field above names
    GameObject* _story = nullptr;
    int32_t _unit = 0;
    int32_t _lesson = 0;
};

}  // namespace pw
