// The grown-ups' corner's "Say it yourself" toggle: on when the record button is offered
// (the default), kept with the corner's other settings in the progress file. It sits on
// the setting's own object, so the corner's field table is as it was.
//
// Fields, in order: toggle. Operations: Set (the toggle's onValueChanged).
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"

namespace pw {

class Toggle;

class SayItSetting final : public Typed<SayItSetting, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "SayItSetting";

    Toggle* toggle = nullptr;

    void Describe(Describer& d) override;
    void Start() override;
    void Set(bool on);
};

}  // namespace pw
