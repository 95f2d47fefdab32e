/*
 * Turns elapsed time into an eased fraction and writes the value through the hooks of the derived
 * tween. A free tween is driven by Advance, which takes off the delay; a sequence calls ApplyAt
 * with the step's local time instead.
 */
#include "platform/anim/tween.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace pw {

namespace detail {

bool TweenCore::Advance(double dt) {
    // The value is already set, so reporting the end here only lets the completion callback run.
    if (appliedAtOnce) return true;
    elapsed += dt;
    double t = elapsed - delay;
    if (t < -TIME_EPSILON) return false;
    return ApplyAt(t);
}

bool TweenCore::ApplyAt(double t) {
    if (!begun) {
        Capture();
        begun = true;
    }
    // Also catches duration 0, which keeps the division below from dividing by zero. With duration
    // 0.5, t = 0.125 gives 0.25 before easing.
    if (t >= duration - TIME_EPSILON) {
        ApplyEnd();
        return true;
    }
    Apply(Evaluate(ease, static_cast<float>(std::max(t, 0.0) / duration)));
    return false;
}

void TweenCore::ApplyAtOnce() {
    Capture();
    begun = true;
    ApplyEnd();
    appliedAtOnce = true;
}

void TweenCore::UndoAtOnce() {
    if (!appliedAtOnce) return;
    RestoreStart();
    appliedAtOnce = false;
    // Makes ApplyAt read the start value afresh when the turn comes.
    begun = false;
}

}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
    if (auto core = _core.lock()) core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto core = _core.lock()) {
        core->delay = std::max(seconds, 0.0f);
        if (core->delay > 0) core->UndoAtOnce();
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto core = _core.lock()) core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::BindTo(const GameObject* object) {
    if (auto core = _core.lock())
        if (object) core->lifetimes.push_back(object->lifetime());
    return *this;
}

void Tween::Kill() {
    if (auto core = _core.lock()) core->killed = true;
}

bool Tween::IsActive() const {
    auto core = _core.lock();
    return core && !core->killed && !core->finished;
}

}  // namespace pw
