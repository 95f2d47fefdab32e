/*
 * Drives a repeating scale pulse: Start takes the object to scale, then each Update advances step
 * by the frame time, reads the curve there and writes the result as the scale.
 */
#include "shared/button_sizing.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace pw {

void ButtonSizing::Describe(Describer& d) {
    d.Field("scaleSpeed", scaleSpeed);
    d.Field("aCurve", aCurve);
    // Taken when the pulse starts, never from content.
    GameObject* own = _transform;
    d.State("_transform", own);
    d.Field("step", step);
    d.Field("objScale", objScale);
    // dump-object shows a pulse as {"enabled": ...} among the fields.
    bool on = enabled();
    d.Field("enabled", on);
    // Called only when the describer has changed the value, so merely reading the fields does not
    // touch the enabled state.
    if (on != enabled()) SetEnabled(on);
}

void ButtonSizing::CheckContent(std::vector<std::string>& problems) const {
    // Written as a negated range so that NaN is reported too.
    if (!(scaleSpeed >= MIN_SPEED && scaleSpeed <= MAX_SPEED))
        problems.push_back("scaleSpeed " + std::to_string(scaleSpeed) + " is outside 0.25 ... 5");
    if (aCurve.keys.empty()) problems.push_back("aCurve has no keys");
}

void ButtonSizing::Start() {
    _transform = gameObject();
}

void ButtonSizing::Update() {
    if (!_transform) return;
    step += scaleSpeed * Time::DeltaTime();
    objScale = aCurve.Evaluate(step);
    _transform->transform().localScale = {objScale, objScale, 0};
    if (step >= 1) step = 0;
}

}  // namespace pw
