// The tween service: runs every tween and sequence once per frame, in the runtime's
// animation phase (FramePhase::Animation), by the frame's delta time. The app and tests
// make one next to their Runtime, after it; while it lives, services().tweens points to
// it and Tweens (tweens.h) adds to it.
//
// In a frame, tweens run in the order they were made (a sequence counts as made when
// NewSequence is called). Completion callbacks run right after their tween's last step,
// inside the phase; a tween that a callback makes there first advances in the next
// frame, so chained timings add up exactly (tween.h).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/anim/playable.h"
#include "platform/core/subscription.h"

namespace pw {

class Runtime;

class TweenSystem {
  public:
    // Takes the runtime's tween slot and animation phase until it goes.
    explicit TweenSystem(Runtime& runtime);
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The service of the current runtime, or nullptr when none was set up.
    static TweenSystem* Current();

    void Add(std::shared_ptr<detail::Playable> playable);
    // The animation phase's work; the runtime calls it.
    void Advance(double dt);
    // Tweens and sequences not yet ended (a sequence's steps count as one).
    std::size_t RunningCount() const;

  private:
    std::vector<std::shared_ptr<detail::Playable>> _running;
    Subscription _slot;
    Subscription _hook;
};

}  // namespace pw
