// What a lesson button of the lesson menu shows: the title and a small picture of the
// lesson it opens in the unit the menu shows. The menu relabels the same six buttons for
// every unit (and writes "SHOWN_UNIT" as it does); this behaviour, on each button,
// follows that unit and shows `titles[unit - 1]` in `title` and `pictures[unit - 1]` in
// `picture`. The titles and pictures are content, one per unit.
//
// Fields, in order: title, picture, titles, pictures, _shownUnit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/res/picture.h"

namespace pw {

class GameObject;

class LessonButtonLook final : public Typed<LessonButtonLook, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "LessonButtonLook";
    static constexpr int UNITS = 8;

    GameObject* title = nullptr;    // a label
    GameObject* picture = nullptr;  // an image
    std::vector<std::string> titles;
    std::vector<PictureRef> pictures;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Update() override;

  private:
    int32_t _shownUnit = 0;
};

}  // namespace pw
