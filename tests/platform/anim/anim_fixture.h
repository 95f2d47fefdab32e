// A runtime with a tween system, and UI objects to animate.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "platform/anim/tweens.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace pw::test {

constexpr double DT = 1.0 / 60;

struct AnimFixture {
    Runtime rt;
    TweenSystem tweens{rt};

    GameObject* Object(const std::string& name, GameObject* parent = nullptr) {
        auto object = std::make_unique<GameObject>(name);
        if (parent) return parent->AddChild(std::move(object));
        return rt.AddRoot(std::move(object));
    }
    // A UI element with a rect transform and an image.
    GameObject* Element(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = Object(name, parent);
        o->AddComponent<RectTransform>();
        o->AddComponent<Image>();
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(DT);
    }
    // Runs frames until `seconds` of frame time have passed since the last call's end.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / DT))); }
};

}  // namespace pw::test
