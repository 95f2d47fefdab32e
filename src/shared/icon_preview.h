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

class IconPreview final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "IconPreview";

    std::vector<PictureRef> icons;

    IconPreview() = default;
    IconPreview(const IconPreview& other) : Behaviour(other), icons(other.icons) {}

    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<IconPreview>(*this);
    }
    void Describe(Describer& d) override;

    void Awake() override;

  private:
    GameObject* icon = nullptr;
};

}  // namespace pw
