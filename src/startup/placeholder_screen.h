// The screen of an activity that has not been built yet: it names the activity and
// offers a home control back to the main menu, so that no button of the menu leads to a
// dead end. Its home button loads the main menu at once, as every activity's does.
//
// Fields, in order: title (a label that shows the scene's name; optional).
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"

namespace pw {

class Label;

class PlaceholderScreen final : public Typed<PlaceholderScreen, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "PlaceholderScreen";

    Label* title = nullptr;

    void Describe(Describer& d) override;

    void Start() override;

    void OnClickHome();
};

}  // namespace pw
