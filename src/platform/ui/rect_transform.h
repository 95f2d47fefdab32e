// The placement of a UI element inside its parent's rectangle.
//
// Canvas space: one unit is one reference pixel of the reference screen
// (reference_screen.h: 1280 x 720 at 16:9, W x H on other shapes), the origin is its
// bottom-left corner and y points up. A point (x, y) of canvas space is the screen point
// (x, H - y) (reference pixels, origin top left, y down, as Input reports the pointer).
// Backends scale the reference screen onto the window.
//
// A root canvas's rectangle is the whole reference screen, its pivot placed in canvas
// space at pivot x (W, H). Any other element's rectangle follows from its
// parent's (for an element at the scene's root, the whole reference screen; under a
// parent without a RectTransform, a point at the parent's origin):
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the parent's
//                         rectangle ((0, 0) bottom left, (1, 1) top right);
//   sizeDelta             the element's size minus the anchor box's size (with equal
//                         anchors, simply its size);
//   pivot                 the point of the element, as fractions of its own rectangle,
//                         that anchoredPosition places and that it scales and turns about;
//   anchoredPosition      the pivot's offset from the anchor box's point at `pivot`.
// The element's transform origin is its pivot, so transform.localPosition and
// anchoredPosition describe the same place. Sync() keeps them in step: a change of
// localPosition since the last Sync moves anchoredPosition by as much, and then
// localPosition's x and y are set from anchoredPosition (z is left alone). The first
// Sync of an element takes anchoredPosition as it stands (a copy's too): it happens as
// the element enters the live scene, before any Awake, so that from then on setting
// localPosition moves the element whenever a behaviour does it, in Awake or Start
// included. The UI system syncs every element before pointer events and before drawing;
// code that reads localPosition of an element it has just moved by anchoredPosition
// calls Sync.
//
// A rect transform has no `dump-object` key of its own: anchoredPosition and sizeDelta
// show at the top level of the object's dump.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/reference_screen.h"
#include "platform/ui/rect.h"

namespace pw {

class Camera;

class RectTransform final : public Typed<RectTransform, Component> {
  public:
    static constexpr std::string_view TYPE = "RectTransform";
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    RectTransform() = default;
    RectTransform(const RectTransform& other);

    std::string_view DumpKey() const override { return {}; }
    void Describe(Describer& d) override;
    void OnEnterScene() override { Sync(); }

    // The element's size in canvas units.
    Vector2 size() const;
    // The element's rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    // Sets sizeDelta so that the element has `size` with its current anchors.
    void SetSize(Vector2 size);

    // Brings localPosition and anchoredPosition in step (see above), for this element
    // and then for its ancestors' chain when `chain` says so.
    enum class Chain { Self, WithAncestors };
    void Sync(Chain chain = Chain::Self);

    // The rectangle's corners in canvas space, after syncing the chain: bottom left,
    // top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners();
    // The bounds of the corners on the screen, reference pixels, origin top left, y down,
    // as the element's canvas draws it (canvas.h).
    Rect ScreenRect();
    // Whether the screen point lies on the element (its turned, scaled rectangle) as its
    // canvas draws it.
    bool ContainsScreenPoint(Vector2 screenPoint);

    // A screen point in the element's local space (pivot at the origin, y up), mapped
    // through `camera` (null: a screen-space overlay).
    Vector2 ScreenToLocal(Vector2 screenPoint, const Camera* camera);
    // ... through the camera of the element's own canvas.
    Vector2 ScreenToLocal(Vector2 screenPoint);

    // Canvas space and the screen as a screen-space overlay maps them.
    static Vector2 CanvasToScreen(Vector2 canvasPoint) {
        return {canvasPoint.x, ReferenceScreen::Height() - canvasPoint.y};
    }
    static Vector2 ScreenToCanvas(Vector2 screenPoint) {
        return {screenPoint.x, ReferenceScreen::Height() - screenPoint.y};
    }

    // For the UI system's walk, which knows the parent's rectangle (in the parent's
    // local space) already: the size and local rectangle in it, and Sync against it.
    bool IsRootCanvas() const;
    Vector2 SizeIn(Rect parentRect) const;
    Rect RectOfSize(Vector2 size) const;
    void SyncIn(Rect parentRect);
    void SyncAsRootCanvas();

  private:
    // The parent's rectangle in the parent's local space.
    Rect ParentRect() const;

    bool _synced = false;
    Vector3 _syncedLocal;
};

}  // namespace pw
