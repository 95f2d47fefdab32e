#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/space/camera.h"
#include "platform/ui/backdrop_shape.h"
#include "platform/ui/canvas.h"
#include "platform/ui/find_component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/toggle.h"

namespace pw {

// One element as the walk reaches it, its geometry worked out from its parent's.
struct UiSystem::Visit {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // null for an object without one
    Rect local;                     // its rectangle in its local space
    Matrix4x4 world;                // canvas space from its local space
    Vector3 point;                  // the walk's screen point in its local space
    const Camera* camera = nullptr;
    // The clip is in screen pixels, y down, and means something only while clipped is true.
    // Children inherit both.
    bool clipped = false;
    Rect clip;

    // Gives four separate points because a turned element is no upright rectangle on the screen.
    // The order is bottom left, top left, top right, bottom right.
    std::array<Vector2, 4> ScreenQuad(const Rect& r) const {
        const Vector3 corners[4] = {
            {r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
        std::array<Vector2, 4> out;
        for (int i = 0; i < 4; ++i) {
            Vector3 w = world.MultiplyPoint3x4(corners[i]);
            out[i] = Canvas::CanvasToScreen({w.x, w.y}, camera);
        }
        return out;
    }
};

namespace {

// Rectangles that do not meet give a size of 0, not a negative one: x ranges 0 to 10 and 20 to 30
// give x 20 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A turned viewport therefore clips to the upright box around it.
Rect BoundsOf(const std::array<Vector2, 4>& q) {
    Vector2 lo = q[0], hi = q[0];
    for (const Vector2& p : q) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The point in a child's local space, from the point in its parent's. An element shrunk
// to nothing in x or y (a closed popup's box) has no area: the point is nowhere in it, or
// in its children, rather than at its origin. A z scale of 0 (flat pulses) changes nothing.
Vector3 IntoLocal(const Transform& t, Vector3 p) {
    Vector3 q = p - t.localPosition;
    // Most elements are not turned: no rotation to undo.
    if (!(t.localRotation == Quaternion{})) q = t.localRotation.Inverse().Rotate(q);
    constexpr float NOWHERE = std::numeric_limits<float>::quiet_NaN();
    auto div = [](float v, float s, float ifZero) { return s == 0 ? ifZero : v / s; };
    return {div(q.x, t.localScale.x, NOWHERE), div(q.y, t.localScale.y, NOWHERE),
            div(q.z, t.localScale.z, 0.0f)};
}

void FindRootCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    // The search stops at the outermost canvas, enabled or not. Nested canvases are reached by the
    // walk from it, so collecting them too would visit them twice.
    if (Canvas* c = FindComponent<Canvas>(o)) {
        out.push_back(c);
        return;
    }
    for (const auto& child : o.children())
        FindRootCanvases(*child, out);
}

// The parts of an element the walk looks at, found in one look through its components
// (by type name, see find_component.h): it visits every element several times a frame.
struct Parts {
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    ScrollRect* scroll = nullptr;
    GridLayout* grid = nullptr;
    Toggle* toggle = nullptr;
    BackdropShape* fitter = nullptr;
};

Parts PartsOf(const GameObject& o) {
    Parts parts;
    // The first of each, as FindComponent finds it.
    auto take = [](auto*& slot, Component* c) {
        if (!slot) slot = static_cast<std::remove_reference_t<decltype(slot)>>(c);
    };
    for (const auto& c : o.components()) {
        const std::string_view type = c->TypeName();
        if (type == RectTransform::TYPE) {
            take(parts.rect, c.get());
        } else if (type == Canvas::TYPE) {
            take(parts.canvas, c.get());
        } else if (type == ScrollRect::TYPE) {
            take(parts.scroll, c.get());
        } else if (type == GridLayout::TYPE) {
            take(parts.grid, c.get());
        } else if (type == Toggle::TYPE) {
            take(parts.toggle, c.get());
        } else if (type == BackdropShape::TYPE) {
            take(parts.fitter, c.get());
        }
    }
    return parts;
}

// The graphics of an object, found by type name (see find_component.h).
template <class F>
void ForEachGraphic(const GameObject& o, F&& f) {
    // A new kind of graphic must be added to this test, or it is neither drawn nor hit.
    // BuildDrawList treats whatever passes and is not an Image as a Label.
    for (const auto& c : o.components()) {
        std::string_view type = c->TypeName();
        if (type == Image::TYPE || type == Label::TYPE || type == RichTextLabel::TYPE)
            f(*static_cast<Graphic*>(c.get()));
    }
}

PointerClickHandler* TakingHandler(Component& c) {
    // PointerClickHandler is a base beside Component, not derived from it, so only a dynamic_cast
    // can cross over.
    auto* h = dynamic_cast<PointerClickHandler*>(&c);
    if (!h || !h->TakesPointer()) return nullptr;
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->isActiveAndEnabled()) return nullptr;
    return h;
}

bool HasHandler(const GameObject& o) {
    for (const auto& c : o.components())
        if (TakingHandler(*c)) return true;
    return false;
}

// The nine-slice of `picture` drawn over `local`. The borders keep the picture's own size
// in reference pixels; an element too small for two of them shrinks all four alike, so the
// corners stay round.
DrawSlice SliceOf(const Picture& picture, const Rect& local) {
    const PictureBorders& b = picture.slice;
    if (b.empty() || picture.width <= 0 || picture.height <= 0 || !(local.width > 0) ||
        !(local.height > 0))
        return {};
    float fit = 1;
    if (b.left + b.right > 0) fit = std::min(fit, local.width / float(b.left + b.right));
    if (b.top + b.bottom > 0) fit = std::min(fit, local.height / float(b.top + b.bottom));
    const float w = float(picture.width), h = float(picture.height);
    DrawSlice s;
    s.picture = {b.left / w, b.top / h, b.right / w, b.bottom / h};
    s.quad = {b.left * fit / local.width, b.top * fit / local.height, b.right * fit / local.width,
              b.bottom * fit / local.height};
    return s;
}

// Back to a default item, keeping the storage of the picture's name and the glyphs from
// the frame before: a field that an item's kind does not set is at its default.
void ResetKeepingStorage(DrawItem& item) {
    std::string picture = std::move(item.picture);
    std::vector<DrawGlyph> glyphs = std::move(item.glyphs);
    item = DrawItem{};
    picture.clear();
    glyphs.clear();
    item.picture = std::move(picture);
    item.glyphs = std::move(glyphs);
}

}  // namespace

// Registers this object as the runtime's ui service, where Current looks it up, and has
// PointerPhase run in the frame's Pointer phase.
UiSystem::UiSystem(Runtime& runtime)
    : _runtime(runtime),
      _slot(runtime.Provide(&Services::ui, this)),
      _hook(runtime.AddFrameHook(FramePhase::Pointer, [this](double) { PointerPhase(); })) {}

UiSystem* UiSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->services().ui : nullptr;
}

const TextMeasurer& UiSystem::Measurer() {
    // Lets text be measured when there is no runtime or no UI system.
    static const FixedGlyphBox fixed;
    UiSystem* ui = Current();
    if (!ui) return fixed;
    return ui->_measurer ? *ui->_measurer : ui->_fixed;
}

// Only the pointer is kept, so the measurer must outlive its use here. Null goes back to the fixed
// glyph box.
void UiSystem::SetMeasurer(const TextMeasurer* measurer) {
    _measurer = measurer;
}

template <class F>
void UiSystem::Walk(Pass pass, Vector2 screenPoint, F&& visit) {
    std::vector<Canvas*> canvases;
    for (GameObject* root : _runtime.Roots())
        FindRootCanvases(*root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    auto node = [&](auto& self, GameObject& o, const Visit& parent) -> void {
        if (!o.activeSelf() || o.isDestroyed()) return;
        const Parts parts = PartsOf(o);
        if (parts.canvas && !parts.canvas->enabled()) return;
        if (pass == Pass::Layout) {
            if (parts.scroll) parts.scroll->Apply();
            if (parts.grid) parts.grid->Apply();
            if (parts.toggle) parts.toggle->ShowGraphic();
            if (parts.fitter) parts.fitter->Apply(parent.rect ? parent.local : Rect{});
        }
        Visit v = parent;
        v.object = &o;
        v.rect = parts.rect;
        if (v.rect) {
            if (v.rect->IsRootCanvas()) {
                v.rect->SyncAsRootCanvas();
                v.local = v.rect->RectOfSize(ReferenceScreen::Size());
            } else {
                // A parent without a rectangle is a point at its origin.
                Rect p = parent.rect ? parent.local : Rect{};
                v.rect->SyncIn(p);
                v.local = v.rect->RectOfSize(v.rect->SizeIn(p));
            }
        } else {
            v.local = {};
        }
        v.world = parent.world * o.transform().localMatrix();
        if (pass == Pass::Hit) {
            // Clipped away from the point, neither this nor anything under it (clipped
            // the same or narrower) can be hit: a long list's rows out of view.
            if (v.clipped && !v.clip.Contains(screenPoint)) return;
            v.point = IntoLocal(o.transform(), parent.point);
        }
        visit(v);
        if (ScrollRect* scroll = parts.scroll) {
            RectTransform* view = scroll->viewRect();
            // The viewport is this element or one below it; its rectangle as last laid out.
            Rect r = view == v.rect ? BoundsOf(v.ScreenQuad(v.local)) : view->ScreenRect();
            v.clip = v.clipped ? Intersect(v.clip, r) : r;
            v.clipped = true;
        }
        for (const auto& child : o.children())
            self(self, *child, v);
    };
    for (Canvas* canvas : canvases) {
        GameObject* o = canvas->gameObject();
        if (!o->activeInHierarchy()) continue;
        // The canvas's parents, if any, place it in canvas space.
        Visit top;
        top.camera = canvas->drawCamera();
        std::vector<const Transform*> chain;
        for (GameObject* p = o->parent(); p; p = p->parent())
            chain.push_back(&p->transform());
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            top.world = top.world * (*it)->localMatrix();
        Vector2 c = Canvas::ScreenToCanvas(screenPoint, top.camera);
        top.point = o->parent() ? o->parent()->transform().InverseTransformPoint({c.x, c.y, 0})
                                : Vector3{c.x, c.y, 0};
        node(node, *o, top);
    }
}

void UiSystem::Layout() {
    Walk(Pass::Layout, {}, [](const Visit&) {});
}

Graphic* UiSystem::Raycast(Vector2 p) {
    // Each match overwrites the one before, so the last graphic visited, the topmost, remains.
    Graphic* top = nullptr;
    Walk(Pass::Hit, p, [&](const Visit& v) {
        if (!v.rect) return;
        // The clip is tested with the screen point, the rectangle with the local one, so turned
        // and scaled elements are hit by their true shape.
        if (v.clipped && !v.clip.Contains(p)) return;
        if (!v.local.Contains({v.point.x, v.point.y})) return;
        ForEachGraphic(*v.object, [&](Graphic& g) {
            if (g.enabled() && g.raycastTarget) top = &g;
        });
    });
    return top;
}

// Only the topmost graphic counts. If neither its object nor a parent has a handler the result is
// null, even when a clickable element lies underneath.
GameObject* UiSystem::PressTargetAt(Vector2 p) {
    Graphic* hit = Raycast(p);
    if (!hit) return nullptr;
    for (GameObject* o = hit->gameObject(); o; o = o->parent())
        if (HasHandler(*o)) return o;
    return nullptr;
}

void UiSystem::QueueClick(GameObject* object) {
    // The lifetime is stored along with the pointer so that PointerPhase can tell whether the
    // object has gone by then.
    if (object) _queuedClicks.emplace_back(object, object->lifetime());
}

void UiSystem::Dispatch(GameObject& target, const PointerEvent& event) {
    // The handlers are gathered before the first call, since a handler may change the component
    // list being looped over.
    std::vector<PointerClickHandler*> handlers;
    for (const auto& c : target.components())
        if (auto* h = TakingHandler(*c)) handlers.push_back(h);
    for (PointerClickHandler* h : handlers) {
        try {
            h->OnPointerClick(event);
        } catch (const std::exception& e) {
            // A throwing handler is reported and the remaining ones still run.
            _runtime.ReportError(target.Path() + ": a click handler threw: " + e.what());
        }
    }
}

void UiSystem::PointerPhase() {
    Layout();
    Input* input = _runtime.services().input;

    // Touches are marked before any click goes out, because a handler may change what lies under
    // the finger.
    if (input)
        for (const Touch& t : input->Current().touches)
            if (t.phase == TouchPhase::Began && !t.beganOverUi && Raycast(t.position))
                input->MarkTouchOverUi(t.fingerId);

    // The queue is taken out first, so clicks that a handler queues wait for the next pointer
    // phase.
    auto queued = std::move(_queuedClicks);
    _queuedClicks.clear();
    for (auto& [object, life] : queued) {
        // The lifetime must be tested first: once it has expired, the object pointer may not be
        // followed. An earlier click in this loop can have caused that.
        if (life.expired() || !object->activeInHierarchy()) continue;
        PointerEvent e;
        if (auto* rt = object->GetComponent<RectTransform>())
            e.position = rt->ScreenRect().center();
        // No raycast is made, so a queued click reaches its object even when something covers it.
        e.pressed = e.raycastHit = object;
        Dispatch(*object, e);
    }

    if (!input) return;
    const InputFrame& in = input->Current();
    const Vector2 pos = in.pointerPosition;
    if (in.pointerDown) {
        _pressed = true;
        _press = {};
        _press.start = _press.last = pos;
        if (Graphic* hit = Raycast(pos)) {
            // Takes the nearest handler and the nearest scroll view separately, so a press on a
            // button in a list can end as a click on the button or as a drag of the list.
            for (GameObject* o = hit->gameObject(); o; o = o->parent()) {
                if (!_press.target && HasHandler(*o)) _press.target = o;
                if (!_press.scroll)
                    if (auto* s = o->GetComponent<ScrollRect>()) _press.scroll = s;
            }
        }
        if (_press.target) _press.targetLife = _press.target->lifetime();
        if (_press.scroll) _press.scrollLife = _press.scroll->gameObject()->lifetime();
    }
    if (!_pressed) return;
    // Once set, dragged stays set until the next press, so moving back to the start does not make
    // a click again. Without a scroll view a press never becomes a drag, however far it moves.
    if (std::hypot(pos.x - _press.start.x, pos.y - _press.start.y) > ScrollRect::DRAG_THRESHOLD)
        _press.dragged = _press.scroll != nullptr;
    // Only the movement since the last frame is applied. After two upward moves of 6 pixels the
    // distance is 12, past the threshold of 10, and the content moves by the second 6 alone.
    if (_press.dragged && !_press.scrollLife.expired())
        _press.scroll->ScrollBy(pos.y - _press.last.y);
    _press.last = pos;
    if (in.pointerUp) {
        _pressed = false;
        GameObject* target = _press.targetLife.expired() ? nullptr : _press.target;
        // A click needs the release to find the same target as the press. The hit graphic may
        // differ, as when both lie within one button.
        if (target && !_press.dragged && PressTargetAt(pos) == target) {
            PointerEvent e;
            e.position = pos;
            e.pressed = target;
            Graphic* hit = Raycast(pos);
            e.raycastHit = hit ? hit->gameObject() : nullptr;
            Dispatch(*target, e);
        }
    }
}

void UiSystem::AddGuiTexture(Rect r, const std::string& picture) {
    // The first texture of a new frame discards those of the earlier one.
    if (_guiFrame != _runtime.time().frameCount) {
        _guiFrame = _runtime.time().frameCount;
        _gui.clear();
    }
    DrawItem item;
    item.kind = DrawItem::Kind::Texture;
    // In r, y points down, so yMax is the bottom edge: for x 10, y 20, width 30 and height 40 the
    // first corner, bottom left, is (10, 60).
    item.corners = {Vector2{r.x, r.yMax()}, Vector2{r.x, r.y}, Vector2{r.xMax(), r.y},
                    Vector2{r.xMax(), r.yMax()}};
    item.color = guiColor;
    item.picture = picture;
    _gui.push_back({guiDepth, std::move(item)});
}

DrawList UiSystem::BuildDrawList() {
    DrawList list;
    BuildDrawList(list);
    return list;
}

namespace {

// The text item last added (list[count - 1]) moves up past eight copies of itself in the
// outline's colour, each shifted one way: the copies draw first, under the text.
template <class Next>
void PutOutlineUnder(const Outline& outline, DrawList& list, std::size_t& count, Next&& next) {
    DrawItem text = list[count - 1];
    const float d = outline.effectDistance;
    const Vector2 shifts[] = {{-d, -d}, {0, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {0, d}, {d, d}};
    for (std::size_t i = 0; i < std::size(shifts); ++i) {
        DrawItem& copy = i == 0 ? list[count - 1] : next();
        copy = text;
        copy.faceColor = {1, 1, 1, 1};
        for (DrawGlyph& g : copy.glyphs) {
            for (Vector2& corner : g.corners)
                corner = corner + shifts[i];
            g.colors.fill(outline.effectColor);
        }
    }
    next() = std::move(text);
}

}  // namespace

void UiSystem::BuildDrawList(DrawList& list) {
    Layout();
    // Items are written over the list's own, so their pictures' names and glyph arrays
    // keep their storage from the frame before.
    std::size_t count = 0;
    auto next = [&]() -> DrawItem& {
        if (count == list.size()) list.emplace_back();
        return list[count++];
    };
    Walk(Pass::Read, {}, [&](const Visit& v) {
        if (!v.rect) return;
        ForEachGraphic(*v.object, [&](Graphic& g) {
            if (!g.enabled()) return;
            DrawItem& item = next();
            ResetKeepingStorage(item);
            item.source = v.object;
            item.clipped = v.clipped;
            if (v.clipped) item.clip = v.clip;
            item.color = g.color;
            item.kind = g.drawKind();
            if (item.kind == DrawItem::Kind::Image) {
                const auto& image = static_cast<const Image&>(g);
                item.corners = v.ScreenQuad(v.local);
                if (const PictureRef& picture = image.activeSprite()) {
                    item.picture = picture->name;
                    if (!image.preserveAspect) item.slice = SliceOf(*picture, v.local);
                }
                item.preserveAspect = image.preserveAspect;
            } else {
                auto* label = static_cast<Label*>(&g);
                item.fontSize = label->fontSize;
                item.faceColor = label->drawnFaceColor();
                const TextLayout& layout = label->LayoutIn(v.local);
                const auto& shown = label->lastShownColors();
                for (std::size_t k = 0; k < layout.glyphs.size(); ++k) {
                    const GlyphInfo& gl = layout.glyphs[k];
                    if (!gl.visible) continue;
                    item.glyphs.push_back({gl.character, v.ScreenQuad(gl.box), shown[k]});
                }
                if (const Outline* outline = v.object->GetComponent<Outline>())
                    PutOutlineUnder(*outline, list, count, next);
            }
        });
    });
    if (_guiFrame == _runtime.time().frameCount) {
        std::vector<const GuiDraw*> gui;
        for (const GuiDraw& d : _gui)
            gui.push_back(&d);
        std::stable_sort(gui.begin(), gui.end(),
                         [](const GuiDraw* a, const GuiDraw* b) { return a->depth > b->depth; });
        for (const GuiDraw* d : gui)
            next() = d->item;
    }
    list.resize(count);
}

}  // namespace pw
