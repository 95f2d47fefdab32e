// A sequence: tweens, pauses and callbacks laid out on one timeline.
//
//   Tweens::NewSequence()
//       .SetDelay(1)                                   // start delay
//       .Append(Tweens::Scale(panel, 1, 0.25f).SetEase(Ease::OutBack))
//       .AppendInterval(1)
//       .Append(Tweens::MoveLocalY(cover, 920, 0.5f).SetEase(Ease::InBack))
//       .Join(Tweens::Size(rt, size, 0.5f))            // together with the step before
//       .AppendCallback([this] { ... })
//       .OnComplete([this] { ... });
//
// Append places a tween at the end of the timeline so far (after its own delay, if it
// has one); Join starts it together with the step added just before it; AppendInterval
// adds a pause; AppendCallback calls at the end of the timeline so far. The timeline is
// laid out when the sequence first runs, so a step's settings may be chained after it
// was appended; append a tween in the call that makes it, before it has run alone.
//
// The sequence runs like a tween (tween.h): it first advances in the same animation
// phase as a tween made at the same moment would; each step reads its start value when its turn
// comes; steps and callbacks that fall due in one frame run in the order they were added, so a long
// frame still plays every step to its end. It dies, without calling anything more, when
// the target of any of its tweens is freed, or an object it is bound to.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/playable.h"
#include "platform/anim/tween.h"

namespace pw {

namespace detail {

class SequenceCore final : public Playable {
  public:
    enum class Kind { Append, Join, Interval, Callback };
    struct Step {
        Kind kind = Kind::Append;
        std::shared_ptr<TweenCore> tween;  // Append, Join
        double interval = 0;               // Interval
        std::function<void()> callback;    // Callback
        double at = 0;                     // where it starts on the timeline
        bool ended = false;
    };

    bool Advance(double dt) override;
    bool Alive() const override;
    // The timeline's length without the start delay.
    double Length();

    std::vector<Step> steps;
    double elapsed = 0;
    bool laidOut = false;

  private:
    void LayOut();
    double _length = 0;
};

}  // namespace detail

class Sequence {
  public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::SequenceCore> core) : _core(std::move(core)) {}

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    // The start delay: seconds before the first step.
    Sequence& SetDelay(float seconds);
    // Runs once, after the last step.
    Sequence& OnComplete(std::function<void()> callback);
    // The sequence also dies with `object`; a sequence of callbacks alone has no target,
    // so bind it to the object whose behaviour its callbacks call.
    Sequence& BindTo(const GameObject* object);
    void Kill();
    bool IsActive() const;
    // Seconds from the end of the start delay to the end of the last step.
    float Length() const;

  private:
    Sequence& Add(detail::SequenceCore::Kind kind, Tween tween);
    std::weak_ptr<detail::SequenceCore> _core;
};

}  // namespace pw
