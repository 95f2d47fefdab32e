/*
 * Start records the resting scale and binds the button, Update derives every frame's scale from
 * that record, and the first press puts it back and ends the motion.
 */
#include "shared/next_hint.h"

#include <cmath>
#include <numbers>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"

namespace pw {

void NextHint::Describe(Describer& d) {
    d.Field("period", period);
    d.Field("amount", amount);
    d.State("_pressed", _pressed);
}

void NextHint::CheckContent(std::vector<std::string>& problems) const {
    // Written as a negated range so that NaN, which fails every comparison, is reported too.
    if (!(period >= 0.2f && period <= 10))
        problems.push_back("period " + std::to_string(period) + " is outside 0.2 ... 10 seconds");
    if (!(amount >= 0 && amount <= 0.5f))
        problems.push_back("amount " + std::to_string(amount) + " is outside 0 ... 0.5");
    if (!GetComponent<Button>()) problems.push_back("a hint needs a Button on its object");
}

void NextHint::Start() {
    _scale = transform().localScale;
    if (Button* button = GetComponent<Button>())
        button->AddListener(*this, [this] { OnPressed(); });
}

void NextHint::Update() {
    if (_pressed) return;
    _time += Time::DeltaTime();
    // A raised cosine: from the button's own size up and back, smooth at both ends.
    const float swell =
        amount * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * _time / period));
    // Multiplies the recorded scale, not the current one, so swells don't compound. With period
    // 1.4 and amount 0.12, the factor is 1.12 at 0.7 s and 1 again at 1.4 s.
    transform().localScale = _scale * (1 + swell);
}

void NextHint::OnPressed() {
    if (_pressed) return;
    _pressed = true;
    // A press can come in mid-swell, so the scale is restored here; Update no longer touches it.
    transform().localScale = _scale;
}

}  // namespace pw
