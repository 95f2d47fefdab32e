// A home or back control that loads its scene at once, without a fade: one behaviour
// on the button's object, placed there by the content, that binds its own button when
// it starts. `scene` names the target; it is the main menu unless the content says
// otherwise.
//
// Fields, in order: scene.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "shared/scenes.h"

namespace pw {

class HomeButton final : public Typed<HomeButton, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "HomeButton";

    std::string scene{Scenes::MAIN_MENU};

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Start() override;

    // The home button on the object of `button`, or null.
    static HomeButton* On(const Component* button);

    void OnClickHome();
};

}  // namespace pw
