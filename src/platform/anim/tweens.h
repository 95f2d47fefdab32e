// Making tweens and sequences (the rules are in tween.h and sequence.h):
//
//   Tweens::Fade(image, 0.75f, 0.5f);                      // alpha of an image or label
//   Tweens::Scale(box, 0, 0.5f).SetEase(Ease::InBack);     // all three axes
//   Tweens::MoveLocalY(panel, 920, 0.5f).SetDelay(1.5f);   // local vertical position
//   Tweens::Move(trophy, landing, 0.5f);                   // world position
//   Tweens::AnchorPosX(option, -500, 0.5f);                // UI: anchored x
//   Tweens::Size(trophyRect, {120, 120}, 0.5f);            // UI: the rectangle's size
//   Tweens::To<float>(object, getter, setter, end, seconds);  // anything else
//   Tweens::NewSequence().SetDelay(2).Append(...);
//
// Each tween is bound to its target's scene object. A null target, or a runtime with no
// TweenSystem, gives an empty handle and a log line: a content or set-up fault that must
// not stop the screen.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/anim/sequence.h"
#include "platform/anim/tween.h"
#include "platform/anim/tween_system.h"
#include "platform/core/game_object.h"

namespace pw {

class Graphic;
class RectTransform;

struct Tweens {
    static Tween Fade(Graphic* graphic, float alpha, float duration);
    static Tween Scale(GameObject* object, float scale, float duration);
    static Tween Scale(GameObject* object, Vector3 scale, float duration);
    static Tween Move(GameObject* object, Vector3 worldPosition, float duration);
    static Tween MoveLocalY(GameObject* object, float y, float duration);
    static Tween AnchorPosX(RectTransform* rect, float x, float duration);
    static Tween AnchorPos(RectTransform* rect, Vector2 position, float duration);
    static Tween Size(RectTransform* rect, Vector2 size, float duration);

    // A tween of any value that get reads and set writes, bound to `target`.
    template <class T>
    static Tween To(const GameObject* target, std::function<T()> get,
                    std::function<void(const T&)> set, T end, float duration,
                    std::string_view what = "To") {
        TweenSystem* system = SystemFor(target, what);
        if (!system) return {};
        auto core = std::make_shared<detail::ValueTween<T>>(std::move(get), std::move(set), end);
        return Start(*system, *target, std::move(core), duration);
    }

    static Sequence NewSequence();

  private:
    // The system to add to, or nullptr after logging why there is none.
    static TweenSystem* SystemFor(const GameObject* target, std::string_view what);
    static Tween Start(TweenSystem& system, const GameObject& target,
                       std::shared_ptr<detail::TweenCore> core, float duration);
};

}  // namespace pw
