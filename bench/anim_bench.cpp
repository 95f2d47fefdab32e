// The cost of the animation phase: a busy screen's worth of tweens and moving elements
// must stay a small share of a phone's 16.7 ms frame (goal: under 50 µs).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/animated_element.h"
#include "platform/anim/tweens.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace pw {
namespace {

constexpr float FOREVER = 1e9f;  // long enough that nothing ends while we measure

GameObject* UiObject(Runtime& rt, GameObject* parent, const std::string& name) {
    auto o = std::make_unique<GameObject>(name);
    o->AddComponent<RectTransform>();
    o->AddComponent<Image>();
    if (!parent) return rt.AddRoot(std::move(o));
    return parent->AddChild(std::move(o));
}

// One frame with 500 running tweens of the four common kinds and 100 animated elements
// moving in.
void BM_AnimationFrame(benchmark::State& state) {
    bool savedSwitch = AnimatedElement::AutoMoveIn();
    AnimatedElement::SetAutoMoveIn(false);
    {
        Runtime rt;
        TweenSystem tweens(rt);
        GameObject* root = UiObject(rt, nullptr, "Canvas");
        for (int i = 0; i < 500; ++i) {
            GameObject* o = UiObject(rt, root, "Tweened");
            switch (i % 4) {
                case 0:
                    Tweens::Fade(o->GetComponent<Image>(), 0, FOREVER);
                    break;
                case 1:
                    Tweens::Scale(o, 2, FOREVER).SetEase(Ease::OutBack);
                    break;
                case 2:
                    Tweens::AnchorPosX(o->GetComponent<RectTransform>(), -500, FOREVER);
                    break;
                case 3:
                    Tweens::MoveLocalY(o, 920, FOREVER).SetEase(Ease::InBack);
                    break;
            }
        }
        for (int i = 0; i < 100; ++i) {
            GameObject* o = UiObject(rt, root, "Element");
            auto* e = o->AddComponent<AnimatedElement>();
            e->moveIn = {.offset = {-900, 0}, .scale = 0.5f, .fade = true, .duration = FOREVER};
            e->MoveIn();
        }
        rt.Frame(1.0 / 60);
        for (auto _ : state)
            rt.Frame(1.0 / 60);
        state.counters["running"] = static_cast<double>(tweens.RunningCount());
    }
    AnimatedElement::SetAutoMoveIn(savedSwitch);
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pw
