// A tween: one value of one object moving from where it stands to an end value over a
// duration, shaped by an easing curve. Tweens are made by the functions of Tweens
// (tweens.h), which return a Tween handle to chain settings on:
//
//   Tweens::Fade(imgDimmer, 0.75f, 0.5f);
//   Tweens::Scale(box, 1, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { ... });
//
// The rules:
//   - A tween runs in the animation phase of the frame (runtime.h). One made during a
//     frame before that phase (in an Update, a click handler, a routine) first advances
//     in that same phase, by the frame's whole delta time. So a 0.5 s tween made in an
//     Update at 1/60 s ends 29 frames later, one frame before a routine's
//     WaitForSeconds(0.5) started in the same Update resumes. One made in or after the
//     phase (by a tween's callback, in OnGUI, by a scene load) first advances in the
//     next frame's: a callback's tween starts its clock where the ending tween stopped.
//   - The start value is read when the tween starts moving, after its delay, not when
//     it is made; a delayed tween thus starts from wherever an earlier one left the value.
//   - Duration 0 with no delay applies the end value at once, inside the call that makes
//     the tween; its completion callback runs in the next animation phase. (Given a delay
//     or put in a sequence afterwards, it changes the value when its turn comes instead.)
//   - The easing is Linear unless set.
//   - Tweens are not queued or refused: two tweens of the same value both run, and the
//     one made later writes last in every frame, so it decides the final state; each
//     completion callback still runs when its own tween ends.
//   - A tween dies with its target object (and any object it is bound to): once that is
//     freed the tween is dropped without setting anything or calling anything. Scene
//     loads thus end the tweens of the old scene.
//   - Kill() stops a tween where it stands, without its callback.
// A default-made handle, or the handle of a tween that has ended, does nothing.
#pragma once

#include <functional>
#include <memory>

#include "platform/anim/ease.h"
#include "platform/anim/playable.h"
#include "platform/core/math.h"

namespace pw {

class GameObject;

namespace detail {

inline float Lerp(float a, float b, float k) {
    return a + (b - a) * k;
}
inline Vector2 Lerp(Vector2 a, Vector2 b, float k) {
    return a + (b - a) * k;
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float k) {
    return a + (b - a) * k;
}
inline Color Lerp(Color a, Color b, float k) {
    return {Lerp(a.r, b.r, k), Lerp(a.g, b.g, k), Lerp(a.b, b.b, k), Lerp(a.a, b.a, k)};
}

// The state behind a Tween handle, apart from what value it moves.
class TweenCore : public Playable {
  public:
    float duration = 0;
    Ease ease = Ease::Linear;
    double elapsed = 0;
    bool begun = false;          // the start value has been read
    bool appliedAtOnce = false;  // duration 0: set when made, only the completion is left

    bool Advance(double dt) override;
    // t seconds after its start (its delay already passed); true once it reached the end.
    bool ApplyAt(double t);
    // Takes back a change applied at once, so that the tween applies it in its turn.
    void UndoAtOnce();
    void ApplyAtOnce();

  protected:
    virtual void Capture() = 0;       // reads the start value
    virtual void Apply(float k) = 0;  // start + (end - start) * k
    virtual void ApplyEnd() = 0;      // exactly the end value
    virtual void RestoreStart() = 0;  // the start value again
};

template <class T>
class ValueTween final : public TweenCore {
  public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T end)
        : _get(std::move(get)), _set(std::move(set)), _to(end) {}

  protected:
    void Capture() override { _from = _get(); }
    void Apply(float k) override { _set(Lerp(_from, _to, k)); }
    void ApplyEnd() override { _set(_to); }
    void RestoreStart() override { _set(_from); }

  private:
    std::function<T()> _get;
    std::function<void(const T&)> _set;
    T _from{};
    T _to;
};

}  // namespace detail

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // Seconds to wait before the tween starts moving.
    Tween& SetDelay(float seconds);
    // Runs once, when the tween reaches its end; replaces an earlier one.
    Tween& OnComplete(std::function<void()> callback);
    // The tween also dies with `object`: bind it to the object whose behaviour the
    // completion callback calls, when that is not the target.
    Tween& BindTo(const GameObject* object);
    // Stops the tween where it stands; its completion callback does not run.
    void Kill();
    // Not yet ended, killed or dropped.
    bool IsActive() const;

  private:
    friend class Sequence;
    std::weak_ptr<detail::TweenCore> _core;
};

}  // namespace pw
