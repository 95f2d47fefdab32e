/*
 * Switches its object off in Awake when the stored lesson number differs from `lesson`; nothing
 * here switches it on again, and CheckContent accepts only 1 to 6.
 */
#include "listen_practise/lesson_only.h"

#include "platform/core/game_object.h"
#include "platform/prefs/prefs_store.h"
#include "shared/global_const.h"

namespace pw {

void LessonOnly::Describe(Describer& d) {
    d.Field("lesson", lesson);
}

void LessonOnly::CheckContent(std::vector<std::string>& problems) const {
    if (lesson < 1 || lesson > 6)
        problems.push_back("lesson " + std::to_string(lesson) + " is outside 1 ... 6");
}

void LessonOnly::Awake() {
    if (PlayerPrefs::GetInt(GlobalConst::LESSON_NUMBER) != lesson) gameObject()->SetActive(false);
}

}  // namespace pw
