#include "listen_practise/lesson_button_look.h"

#include "platform/core/game_object.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "shared/global_const.h"

namespace pw {

void LessonButtonLook::Describe(Describer& d) {
    d.Field("title", title);
    d.Field("picture", picture);
    d.Field("titles", titles);
    d.Field("pictures", pictures);
    d.State("_shownUnit", _shownUnit);
}

void LessonButtonLook::CheckContent(std::vector<std::string>& problems) const {
    if (!title || !title->GetComponent<Label>()) problems.push_back("title: no label set");
    if (!picture || !picture->GetComponent<Image>()) problems.push_back("picture: no image set");
    if (titles.size() != UNITS || pictures.size() != UNITS)
        problems.push_back("titles and pictures need one entry for each of the 8 units");
}

// Every frame, as cheap as one stored read: the menu relabels the buttons in the same
// frame as it writes the unit, so the look follows within that frame's update.
void LessonButtonLook::Update() {
    const int32_t unit = PlayerPrefs::GetInt(GlobalConst::SHOWN_UNIT);
    if (unit == _shownUnit || unit < 1 || unit > UNITS) return;
    _shownUnit = unit;
    const auto at = static_cast<std::size_t>(unit - 1);
    if (Label* label = title ? title->GetComponent<Label>() : nullptr; label && at < titles.size())
        label->text = titles[at];
    if (Image* image = picture ? picture->GetComponent<Image>() : nullptr;
        image && at < pictures.size())
        image->sprite = pictures[at];
}

}  // namespace pw
