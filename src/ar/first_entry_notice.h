// A notice shown on the first entry of a screen in each run of the app, such as the AR
// screen's word to parents that the camera picture stays on the device. On creation it
// hides its object if the notice was shown before in this run; Close hides it (for its
// close button).
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"

namespace pw {

class FirstEntryNotice final : public Typed<FirstEntryNotice, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "FirstEntryNotice";

    void Describe(Describer& d) override;
    void Awake() override;
    void Close();
};

}  // namespace pw
