// The UI service: lays out the UI, hands the pointer to the UI elements, keeps the GUI
// pass's draws and builds the draw list for the backends.
//
// Made by the app (and by tests) after Input, like Input: it sets services().ui and
// registers its work in the frame's pointer phase, where, in this order,
//   1. every canvas's tree is laid out (scroll views, grid layouts, rect transforms,
//      toggles' graphics),
//   2. each touch that began this frame over a UI element is marked so
//      (Touch::beganOverUi, for the rest of its life),
//   3. clicks that a script asked for (QueueClick) are made,
//   4. the primary pointer: a press goes to the object that takes it
//      (pointer_click_handler.h); when the pointer comes up over that same object, not
//      having dragged a scroll view, the object's click handlers are called. A press
//      and release within one frame click in that frame.
// Only elements under an enabled canvas, active in the hierarchy, take part.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/subscription.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/pointer_click_handler.h"
#include "platform/ui/text_measurer.h"

namespace pw {

class Runtime;
class Graphic;
class Canvas;
class Camera;
class ScrollRect;

class UiSystem {
  public:
    // Takes the runtime's UI slot and pointer phase until it goes.
    explicit UiSystem(Runtime& runtime);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The current runtime's UI, or null.
    static UiSystem* Current();
    // The current UI's text measurer; the fixed glyph box when there is no UI.
    static const TextMeasurer& Measurer();
    // Null restores the fixed glyph box. The measurer outlives its use here.
    void SetMeasurer(const TextMeasurer* measurer);

    // Lays out every canvas's tree now (also done in every pointer phase and by
    // BuildDrawList).
    void Layout();
    // The topmost graphic under the screen point that catches the pointer, or null.
    Graphic* Raycast(Vector2 screenPoint);
    // The object that takes a press at the point, or null (nothing there, or a graphic
    // with no click handler above it).
    GameObject* PressTargetAt(Vector2 screenPoint);

    // Clicks the object's click handlers in the next pointer phase, as the pointer would
    // (the script command `click`).
    void QueueClick(GameObject* object);

    // What to draw now, in order.
    DrawList BuildDrawList();
    // The same into `list`, reusing its items' storage: a backend that keeps the list
    // from frame to frame builds it without allocating.
    void BuildDrawList(DrawList& list);

    // The GUI pass (gui.h forwards here).
    Color guiColor = {1, 1, 1, 1};
    int guiDepth = 0;
    void AddGuiTexture(Rect screenRect, const std::string& picture);

  private:
    struct Visit;
    // Layout applies scroll views, grids and toggles as it goes; every pass syncs rect
    // transforms. `screenPoint` is carried into each element's local space.
    // Layout lays elements out; Read reads them as laid out; Hit reads them and follows
    // a screen point into each element's space.
    enum class Pass { Layout, Read, Hit };
    template <class F>
    void Walk(Pass pass, Vector2 screenPoint, F&& visit);
    void PointerPhase();
    void Dispatch(GameObject& target, const PointerEvent& event);

    Runtime& _runtime;
    const TextMeasurer* _measurer = nullptr;
    FixedGlyphBox _fixed;

    struct Press {
        GameObject* target = nullptr;  // may be null: a press on a plain graphic
        std::weak_ptr<const void> targetLife;
        ScrollRect* scroll = nullptr;
        std::weak_ptr<const void> scrollLife;
        Vector2 start, last;
        bool dragged = false;
    };
    bool _pressed = false;
    Press _press;

    std::vector<std::pair<GameObject*, std::weak_ptr<const void>>> _queuedClicks;

    struct GuiDraw {
        int depth;
        DrawItem item;
    };
    long long _guiFrame = -1;
    std::vector<GuiDraw> _gui;
    Subscription _slot;
    Subscription _hook;
};

}  // namespace pw
