// The pulse that marks what is being sung or spoken: while enabled, the element's scale
// follows aCurve, one pulse every 1 / scaleSpeed seconds. Screens enable it on one
// element and disable it on the others; a disabled pulse stays where it stopped and goes
// on from there when enabled again.
//
// The scale's z is 0, and a pulse restarts at 0 (not at the overshoot) once step reaches
// 1, so the curve is read a little past 1 in the frame that ends each pulse.
//
// Fields, in order: scaleSpeed, aCurve, _transform, step, objScale.
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"
#include "shared/animation_curve.h"

namespace pw {

class ButtonSizing final : public Typed<ButtonSizing, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "ButtonSizing";
    static constexpr float MIN_SPEED = 0.25f;
    static constexpr float MAX_SPEED = 5;

    float scaleSpeed = 1;
    AnimationCurve aCurve;
    float step = 0;
    float objScale = 0;

    ButtonSizing() = default;
    ButtonSizing(const ButtonSizing& other) : Typed(other) { CopyFieldsFrom(other); }

    std::string_view DumpKey() const override { return "pulse"; }
    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Start() override;
    void Update() override;

  private:
    GameObject* _transform = nullptr;  // the element's own object, whose scale pulses
};

}  // namespace pw
