#include "listen_practise/listen_and_practise_menu.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_rect.h"
#include "shared/change_scene.h"
#include "shared/course.h"
#include "shared/fade.h"
#include "shared/global_const.h"
#include "shared/scenes.h"
#include "startup/animated_ui.h"

namespace pw {
namespace {

// The panel's named parts may sit anywhere below it: inside the growing box, so that they
// grow with it.
GameObject* FindBelow(const GameObject* root, std::string_view name) {
    // Accepting null here lets callers pass panelLesson, or an earlier search result, without
    // testing it.
    if (!root) return nullptr;
    for (const auto& child : root->children()) {
        if (child->name() == name) return child.get();
        if (GameObject* found = FindBelow(child.get(), name)) return found;
    }
    return nullptr;
}

}  // namespace

void ListenAndPractiseMenu::Describe(Describer& d) {
    d.Field("panelUnit", panelUnit);
    d.Field("panelLesson", panelLesson);
    d.State("_clickedUnit", _clickedUnit);
    d.Op("ShowLessonHolder", this, &ListenAndPractiseMenu::ShowLessonHolder);
    d.Op("HideLessonHolder", this, &ListenAndPractiseMenu::HideLessonHolder);
    d.Op("OnClickLesson", this, &ListenAndPractiseMenu::OnClickLesson);
    d.Op("OnClickHome", this, &ListenAndPractiseMenu::OnClickHome);
}

std::string_view ListenAndPractiseMenu::RouteFor(int32_t unit, int32_t lesson) {
    const CourseLesson* row = Course::Find(unit, lesson);
    return row ? row->scene : std::string_view{};
}

GameObject* ListenAndPractiseMenu::BackButton() const {
    return FindBelow(panelLesson, "BtnBack");
}

void ListenAndPractiseMenu::Start() {
    // Zero means that no unit has been stored, so the panel stays as it is.
    if (int32_t shown = PlayerPrefs::GetInt(GlobalConst::SHOWN_UNIT); shown != 0)
        ShowLessonHolder(shown);
    // After ShowLessonHolder: its callback brings the button back once the panel has grown.
    if (GameObject* back = BackButton()) back->SetActive(false);
    if (panelUnit) panelUnit->SetVerticalNormalizedPosition(1);
}

void ListenAndPractiseMenu::ShowLessonHolder(int32_t unit) {
    // OnClickLesson takes its unit from here, so the panel has to be opened through this method
    // for a press to store the right pair.
    _clickedUnit = unit;
    if (GameObject* holder = FindBelow(panelLesson, "LessonsHolder")) {
        for (const auto& lesson : holder->children()) {
            GameObject* number = FindBelow(lesson.get(), "txtUnitNumber");
            if (auto* label = number ? number->GetComponent<RichTextLabel>() : nullptr)
                label->text = std::to_string(unit);
        }
    }
    if (auto* popup = panelLesson ? panelLesson->GetComponent<AnimatedUI>() : nullptr) {
        // The button returns only in this callback, which looks it up afresh instead of holding a
        // pointer across the animation.
        popup->Show([this] {
            if (GameObject* back = BackButton()) back->SetActive(true);
        });
    }
    PlayerPrefs::SetInt(GlobalConst::SHOWN_UNIT, unit);
}

void ListenAndPractiseMenu::HideLessonHolder() {
    // Hidden before the panel starts to close, so it can't be pressed during the animation.
    if (GameObject* back = BackButton()) back->SetActive(false);
    if (auto* popup = panelLesson ? panelLesson->GetComponent<AnimatedUI>() : nullptr)
        popup->Hide({});
}

void ListenAndPractiseMenu::OnClickLesson(int32_t lessonNumber) {
    // Has to stand before the two writes: the pair belongs to the first press once a change is
    // under way.
    if (_changePending) return;
    PlayerPrefs::SetInt(GlobalConst::UNIT_NUMBER, _clickedUnit);
    PlayerPrefs::SetInt(GlobalConst::LESSON_NUMBER, lessonNumber);
    Log::Line(std::to_string(_clickedUnit) + " " + std::to_string(lessonNumber));
    // An empty route leaves _changePending false, so the next press is still accepted.
    if (std::string_view scene = RouteFor(_clickedUnit, lessonNumber); !scene.empty())
        StartChange(scene);
}

void ListenAndPractiseMenu::OnClickHome() {
    StartChange(Scenes::MAIN_MENU);
}

void ListenAndPractiseMenu::StartChange(std::string_view scene) {
    // Set before either coroutine starts, so presses are refused from the first moment of the
    // change.
    _changePending = true;
    StartCoroutine(ChangeScene(std::string(scene)));
    StartCoroutine(EndPendingChange());
}

Routine ListenAndPractiseMenu::EndPendingChange() {
    // The change asks for its load after the fade's wait, and the load happens at the end
    // of that frame. Still being here a frame later means the load failed (a scene the
    // pack lacks): the menu takes presses again instead of staying stuck.
    const Fade* fade = GetComponent<Fade>();
    const double loadWait = fade ? fade->fadeSpeed : 0.0;
    co_await WaitForSeconds(loadWait);
    co_await NextFrame();
    _changePending = false;
}

Routine ListenAndPractiseMenu::ChangeScene(std::string sceneName) {
    return ChangeSceneSteps(*gameObject(), std::move(sceneName));
}

}  // namespace pw
