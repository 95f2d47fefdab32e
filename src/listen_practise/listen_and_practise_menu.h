// The Listen & Practise course map ("ListenAndPractiseMenu"): a scrolling list of the
// eight units and, over it, the lesson panel of the unit chosen. A lesson press stores
// "UNIT_NUMBER" and "LESSON_NUMBER", logs "<unit> <lesson>" and changes, through the
// fade, to the one scene the routing table names for the pair; the lesson scenes read
// the pair back when they start. The unit whose panel was opened last is kept in
// "SHOWN_UNIT", never cleared, and its panel opens again on every entry, also after a
// restart.
//
// Once a scene change has started, further lesson presses are ignored: a second press
// during the fade's wait would otherwise overwrite the pair that the first press's scene
// is about to read. (A load that fails, for a scene the pack lacks, frees the menu
// again a frame later.) A pair with no scene is stored and logged and changes nothing else.
// The back key does nothing here.
//
// Fields, in order: panelUnit, panelLesson, _clickedUnit. panelLesson carries the
// popup (AnimatedUI) and has the children "LessonsHolder" (lesson buttons, each with a
// rich-text label "txtUnitNumber") and "BtnBack", found by name anywhere below it.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "shared/course.h"

namespace pw {

class ScrollRect;

class ListenAndPractiseMenu final : public Typed<ListenAndPractiseMenu, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "ListenAndPractiseMenu";
    static constexpr int UNITS = Course::UNITS;
    static constexpr int LESSONS = Course::LESSONS;

    ScrollRect* panelUnit = nullptr;
    GameObject* panelLesson = nullptr;

    void Describe(Describer& d) override;

    void Start() override;

    void ShowLessonHolder(int32_t unit);
    void HideLessonHolder();
    void OnClickLesson(int32_t lessonNumber);
    void OnClickHome();

    // The scene that teaches `lesson` of `unit`; empty for a pair outside the table.
    static std::string_view RouteFor(int32_t unit, int32_t lesson);

    int32_t clickedUnit() const { return _clickedUnit; }

  private:
    GameObject* BackButton() const;
    void StartChange(std::string_view scene);
    Routine ChangeScene(std::string sceneName);
    Routine EndPendingChange();

    int32_t _clickedUnit = 0;
    bool _changePending = false;
};

}  // namespace pw
