// What the tween system runs: a single tween or a sequence of them. Both are bound to
// the lifetimes of the objects they animate (and any object they were bound to), and
// end in one of three ways: they reach their end (the completion callback runs), they
// are killed (nothing runs), or a bound object is freed (dropped, nothing runs).
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace pw::detail {

// Frame times add up in floating point; a time within this of a mark counts as the mark,
// so that thirty frames of 1/60 s reach 0.5 s.
inline constexpr double TIME_EPSILON = 1e-6;

class Playable {
  public:
    virtual ~Playable() = default;

    // Moves time on by dt seconds; true once the end is reached.
    virtual bool Advance(double dt) = 0;
    // Whether every object it is bound to still lives.
    virtual bool Alive() const;

    std::vector<std::weak_ptr<const void>> lifetimes;
    std::function<void()> onComplete;
    double delay = 0;
    bool killed = false;
    bool finished = false;
    bool inSequence = false;  // a sequence runs it now, the system no longer does
};

// Runs a tween's callback; an exception it throws is reported, not passed on, so that
// the other tweens of the frame still run.
void RunCallback(const std::function<void()>& callback);

}  // namespace pw::detail
