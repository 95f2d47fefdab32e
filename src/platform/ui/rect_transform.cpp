/*
 * Turns anchors, pivot, offset and size delta into a local rectangle and a transform position, and
 * maps between that rectangle and the screen. Sizes are worked out afresh on each call by asking
 * up the parents until the reference screen or a parent without a rectangle ends the climb.
 * Positions go the other way: syncing writes them into the transform, and the corner and screen
 * queries sync the ancestors first, because they read world transforms.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/find_component.h"

namespace pw {

// Leaves _synced and _syncedLocal at their defaults, so that a copy's first SyncIn does not take
// the original's last position as a base and read a move into it.
RectTransform::RectTransform(const RectTransform& other)
    : Typed(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      anchoredPosition(other.anchoredPosition),
      sizeDelta(other.sizeDelta) {}

void RectTransform::Describe(Describer& d) {
    d.Field("anchorMin", anchorMin);
    d.Field("anchorMax", anchorMax);
    d.Field("pivot", pivot);
    d.Field("anchoredPosition", anchoredPosition);
    d.Field("sizeDelta", sizeDelta);
}

namespace {
RectTransform* ParentRectTransform(const Component& c) {
    GameObject* o = c.gameObject();
    return o && o->parent() ? FindComponent<RectTransform>(*o->parent()) : nullptr;
}
}  // namespace

Rect RectTransform::ParentRect() const {
    if (RectTransform* parent = ParentRectTransform(*this)) return parent->rect();
    GameObject* o = gameObject();
    if (!o || !o->parent()) return {0, 0, ReferenceScreen::Width(), ReferenceScreen::Height()};
    return {};  // a parent without a rectangle: a point at its origin
}

// A root canvas's rectangle is the whole reference screen, whatever its fields say.
bool RectTransform::IsRootCanvas() const {
    GameObject* o = gameObject();
    if (!o) return false;
    Canvas* own = FindComponent<Canvas>(*o);
    return own && Canvas::RootOf(o) == own;
}

Vector2 RectTransform::size() const {
    if (IsRootCanvas()) return ReferenceScreen::Size();
    return SizeIn(ParentRect());
}

Vector2 RectTransform::SizeIn(Rect p) const {
    // Anchors 0 and 1 in a parent 1280 wide with sizeDelta.x = -40 give 1240; with equal anchors
    // the parent's size drops out.
    return {(anchorMax.x - anchorMin.x) * p.width + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y};
}

Rect RectTransform::rect() const {
    return RectOfSize(size());
}

Rect RectTransform::RectOfSize(Vector2 s) const {
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSize(Vector2 wanted) {
    Vector2 now = size();
    // The anchors' share stays the same, so the difference alone is enough: a width of 300 with
    // sizeDelta.x = -20 becomes 350 with sizeDelta.x = 30.
    sizeDelta = sizeDelta + (wanted - now);
}

void RectTransform::Sync(Chain chain) {
    GameObject* o = gameObject();
    if (!o) return;
    // The recursion ends at a parent without a RectTransform, so elements above such a parent are
    // not synced. Sizes do not depend on positions, so Chain::Self still finds the right local
    // position under a stale parent.
    if (chain == Chain::WithAncestors)
        if (RectTransform* parent = ParentRectTransform(*this)) parent->Sync(chain);
    if (IsRootCanvas()) {
        SyncAsRootCanvas();
    } else {
        SyncIn(ParentRect());
    }
}

void RectTransform::SyncAsRootCanvas() {
    Transform& t = gameObject()->transform();
    Vector3 at = t.position();
    t.SetPosition({pivot.x * ReferenceScreen::Width(), pivot.y * ReferenceScreen::Height(), at.z});
    // Should the element stop being a root canvas, the next SyncIn then starts from
    // anchoredPosition instead of counting the canvas placement as a move.
    _synced = false;
}

void RectTransform::SyncIn(Rect p) {
    Vector3& local = gameObject()->transform().localPosition;
    // Must run before localPosition is overwritten below, or a move made through the transform is
    // lost. With _syncedLocal.x = 50, localPosition.x = 80 and anchoredPosition.x = 10, the offset
    // becomes 40.
    if (_synced) {
        anchoredPosition.x += local.x - _syncedLocal.x;
        anchoredPosition.y += local.y - _syncedLocal.y;
    }
    // The pivot picks a point between the two anchors: p.x = -100, p.width = 200, anchors 0 and 1
    // and pivot 0.25 give -50.
    float refX = p.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * p.width;
    float refY = p.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * p.height;
    local.x = refX + anchoredPosition.x;
    local.y = refY + anchoredPosition.y;
    _syncedLocal = local;
    _synced = true;
}

std::array<Vector3, 4> RectTransform::WorldCorners() {
    Sync(Chain::WithAncestors);
    Rect r = rect();
    const Transform& t = gameObject()->transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.y, 0})};
}

namespace {
const Camera* CameraOf(const GameObject* o) {
    Canvas* canvas = Canvas::RootOf(o);
    return canvas ? canvas->drawCamera() : nullptr;
}
}  // namespace

Rect RectTransform::ScreenRect() {
    if (!gameObject()) return {};
    auto corners = WorldCorners();
    const Camera* camera = CameraOf(gameObject());
    // Turning the element or flipping y changes which corner is smallest, so the bounds start at
    // one corner and grow over all four.
    Vector2 lo = Canvas::CanvasToScreen({corners[0].x, corners[0].y}, camera), hi = lo;
    for (const Vector3& c : corners) {
        Vector2 s = Canvas::CanvasToScreen({c.x, c.y}, camera);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) {
    return ScreenToLocal(screenPoint, CameraOf(gameObject()));
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint, const Camera* camera) {
    if (!gameObject()) return {};
    Sync(Chain::WithAncestors);
    Vector2 c = Canvas::ScreenToCanvas(screenPoint, camera);
    Vector3 local = gameObject()->transform().InverseTransformPoint({c.x, c.y, 0});
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) {
    if (!gameObject()) return false;
    // Compares in local space, where a turned element is still axis-aligned; the bounds from
    // ScreenRect would also take in points beside it. ScreenToLocal has synced the chain by then.
    return rect().Contains(ScreenToLocal(screenPoint));
}

}  // namespace pw
