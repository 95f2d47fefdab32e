// Fills its element, once on creation, with one image per picture of `icons`: children
// named icon0, icon1, ... in order (a grid layout on the element usually places them).
//
// Fields, in order: icons, icon (the object made last).
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/res/picture.h"

namespace pw {

class IconPreview final : public Typed<IconPreview, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "IconPreview";

    std::vector<PictureRef> icons;

    IconPreview() = default;
    IconPreview(const IconPreview& other) : Typed(other), icons(other.icons) {}

    void Describe(Describer& d) override;

    void Awake() override;

  private:
    GameObject* icon = nullptr;
};

}  // namespace pw
