// A small live UI for the tests: a runtime with input and the UI service, one overlay
// canvas, and helpers that add elements at screen rectangles.
#pragma once

#include <memory>
#include <string>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace pw::test {

constexpr double DT = 1.0 / 60;

struct UiFixture {
    Runtime rt;
    Input input{rt};
    UiSystem ui{rt};
    GameObject* canvas = nullptr;

    UiFixture() { canvas = AddCanvas("Canvas"); }

    GameObject* AddCanvas(std::string name, int32_t sortingOrder = 0) {
        auto root = std::make_unique<GameObject>(std::move(name));
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return rt.AddRoot(std::move(root));
    }

    // An element under `parent` whose rectangle is the screen rectangle (x, y, w, h),
    // y down, when `parent` is the canvas.
    static GameObject* AddElement(GameObject* parent, std::string name, Rect screen) {
        GameObject* o = GameObject::Create(std::move(name), parent);
        auto* r = o->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = {0, 1};
        r->pivot = {0, 1};
        r->anchoredPosition = {screen.x, -screen.y};
        r->sizeDelta = {screen.width, screen.height};
        return o;
    }
    static Image* AddImage(GameObject* parent, std::string name, Rect screen) {
        return AddElement(parent, std::move(name), screen)->AddComponent<Image>();
    }
    static Button* AddButton(GameObject* parent, std::string name, Rect screen, int* clicks) {
        Image* image = AddImage(parent, std::move(name), screen);
        auto* b = image->gameObject()->AddComponent<Button>();
        if (clicks) b->AddListener([clicks] { ++*clicks; });
        return b;
    }

    // The pointer goes down at `p` in one frame and up in the next.
    void Tap(Vector2 p) {
        input.Next().pointerPosition = p;
        input.Next().pointerDown = input.Next().pointerHeld = true;
        rt.Frame(DT);
        input.Next().pointerUp = true;
        rt.Frame(DT);
    }
};

}  // namespace pw::test
