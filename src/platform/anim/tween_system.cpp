#include "platform/anim/tween_system.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace pw {

TweenSystem::TweenSystem(Runtime& runtime)
    : _slot(runtime.Provide(&Services::tweens, this)),
      _hook(runtime.AddFrameHook(FramePhase::Animation, [this](double dt) { Advance(dt); })) {}

TweenSystem* TweenSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->services().tweens : nullptr;
}

void TweenSystem::Add(std::shared_ptr<detail::Playable> playable) {
    _running.push_back(std::move(playable));
}

namespace {
bool Gone(const detail::Playable& p) {
    return p.killed || p.finished || p.inSequence;
}
}  // namespace

void TweenSystem::Advance(double dt) {
    // Tweens that callbacks make during the walk start in the next frame, so that one
    // made as another ends starts its clock at that end: a slide-in chained with a 0.25 s
    // delay to a tween ending at 2.75 s starts at 3.0 s. Nothing is removed until the
    // walk is over, so the pointer stays good while callbacks add to the list.
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::Playable* p = _running[i].get();
        if (Gone(*p)) continue;
        if (!p->Alive()) {
            p->killed = true;
            continue;
        }
        if (p->Advance(dt) && !p->killed) {
            p->finished = true;
            if (p->Alive()) detail::RunCallback(p->onComplete);
        }
    }
    std::erase_if(_running, [](const auto& p) { return Gone(*p); });
}

std::size_t TweenSystem::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_running.begin(), _running.end(), [](const auto& p) { return !Gone(*p); }));
}

}  // namespace pw
