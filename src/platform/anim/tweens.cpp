/*
 * Builds tweens from a getter, a setter and an end value, and hands them to the current
 * TweenSystem. The named functions go through To, which asks SystemFor whether there is a target
 * and a system, and then Start, which registers the tween. The system owns the running tween; the
 * caller gets a weak handle.
 */
#include "platform/anim/tweens.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace pw {

TweenSystem* Tweens::SystemFor(const GameObject* target, std::string_view what) {
    if (!target) {
        Log::Line("Tweens." + std::string(what) + ": no target; nothing animates");
        return nullptr;
    }
    TweenSystem* system = TweenSystem::Current();
    if (!system) Log::Line("Tweens." + std::string(what) + ": no tween system; nothing animates");
    return system;
}

// The order matters: the duration is clamped first, so that a negative one also counts as 0 and is
// applied at once, and the handle is made before core is moved away.
Tween Tweens::Start(TweenSystem& system, const GameObject& target,
                    std::shared_ptr<detail::TweenCore> core, float duration) {
    core->duration = std::max(duration, 0.0f);
    // The getters and setters hold plain pointers to the target; with this lifetime on the tween,
    // the system drops it once the object is freed, before they are called again.
    core->lifetimes.push_back(target.lifetime());
    if (core->duration == 0) core->ApplyAtOnce();
    Tween handle(core);
    system.Add(std::move(core));
    return handle;
}

namespace {
// Reading a UI element's transform right after its anchored position changed needs the
// two brought in step first.
void SyncIfUi(GameObject* object) {
    // An object without a RectTransform passes through untouched.
    if (auto* rect = object->GetComponent<RectTransform>())
        rect->Sync(RectTransform::Chain::WithAncestors);
}
}  // namespace

// A null graphic becomes a null target, so To returns an empty handle and the lambdas that use the
// pointer never run. The UI functions below rely on the same.
Tween Tweens::Fade(Graphic* graphic, float alpha, float duration) {
    return To<float>(
        graphic ? graphic->gameObject() : nullptr, [graphic] { return graphic->color.a; },
        [graphic](const float& a) { graphic->color.a = a; }, alpha, duration, "Fade");
}

Tween Tweens::Scale(GameObject* object, float scale, float duration) {
    return Scale(object, Vector3{scale, scale, scale}, duration);
}

Tween Tweens::Scale(GameObject* object, Vector3 scale, float duration) {
    return To<Vector3>(
        object, [object] { return object->transform().localScale; },
        [object](const Vector3& s) { object->transform().localScale = s; }, scale, duration,
        "Scale");
}

Tween Tweens::Move(GameObject* object, Vector3 worldPosition, float duration) {
    return To<Vector3>(
        object,
        [object] {
            // Runs when the start value is captured, after any delay, so the tween starts from the
            // place the layout gives at that moment.
            SyncIfUi(object);
            return object->transform().position();
        },
        [object](const Vector3& p) { object->transform().SetPosition(p); }, worldPosition, duration,
        "Move");
}

Tween Tweens::MoveLocalY(GameObject* object, float y, float duration) {
    return To<float>(
        object,
        [object] {
            SyncIfUi(object);
            // Only y is read and written, so another tween may move x or z at the same time.
            return object->transform().localPosition.y;
        },
        [object](const float& v) { object->transform().localPosition.y = v; }, y, duration,
        "MoveLocalY");
}

Tween Tweens::AnchorPosX(RectTransform* rect, float x, float duration) {
    return To<float>(
        rect ? rect->gameObject() : nullptr, [rect] { return rect->anchoredPosition.x; },
        [rect](const float& v) { rect->anchoredPosition.x = v; }, x, duration, "AnchorPosX");
}

Tween Tweens::AnchorPos(RectTransform* rect, Vector2 position, float duration) {
    return To<Vector2>(
        rect ? rect->gameObject() : nullptr, [rect] { return rect->anchoredPosition; },
        [rect](const Vector2& v) { rect->anchoredPosition = v; }, position, duration, "AnchorPos");
}

Tween Tweens::Size(RectTransform* rect, Vector2 size, float duration) {
    return To<Vector2>(
        rect ? rect->gameObject() : nullptr, [rect] { return rect->size(); },
        [rect](const Vector2& v) { rect->SetSize(v); }, size, duration, "Size");
}

// The sequence joins the system's list while still empty, and this sets its place in the running
// order. Add its steps before the next animation phase: an empty sequence with no delay ends on
// its first advance.
Sequence Tweens::NewSequence() {
    TweenSystem* system = TweenSystem::Current();
    if (!system) {
        Log::Line("Tweens.NewSequence: no tween system; nothing animates");
        return {};
    }
    auto core = std::make_shared<detail::SequenceCore>();
    Sequence handle(core);
    system->Add(std::move(core));
    return handle;
}

}  // namespace pw
