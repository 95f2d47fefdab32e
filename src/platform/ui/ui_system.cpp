#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/space/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/toggle.h"

namespace pw {

struct UiSystem::Visit {
    const Camera* camera = nullptr;
    bool clipped = false;
    Rect clip;
};

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void FindRootCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    if (Canvas* c = o.GetComponent<Canvas>()) {
        out.push_back(c);
        return;
    }
    for (const auto& child : o.children())
        FindRootCanvases(*child, out);
}

std::array<Vector2, 4> ToScreen(const std::array<Vector3, 4>& world, const Camera* camera) {
    std::array<Vector2, 4> out;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = Canvas::CanvasToScreen({world[i].x, world[i].y}, camera);
    return out;
}

PointerClickHandler* TakingHandler(Component& c) {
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

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : _runtime(runtime) {
    runtime.services().ui = this;
    runtime.AddFrameHook(FramePhase::Pointer, [this](double) { PointerPhase(); });
}

UiSystem::~UiSystem() {
    if (_runtime.services().ui == this) _runtime.services().ui = nullptr;
}

UiSystem* UiSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->services().ui : nullptr;
}

const TextMeasurer& UiSystem::Measurer() {
    static const FixedGlyphBox fixed;
    UiSystem* ui = Current();
    if (!ui) return fixed;
    return ui->_measurer ? *ui->_measurer : ui->_fixed;
}

void UiSystem::SetMeasurer(const TextMeasurer* measurer) {
    _measurer = measurer;
}

template <class F>
void UiSystem::Walk(F&& visit) {
    std::vector<Canvas*> canvases;
    for (GameObject* root : _runtime.Roots())
        FindRootCanvases(*root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    auto node = [&](auto& self, GameObject& o, Visit v) -> void {
        if (!o.activeSelf() || o.isDestroyed()) return;
        if (Canvas* c = o.GetComponent<Canvas>(); c && !c->enabled()) return;
        visit(o, v);
        if (auto* scroll = o.GetComponent<ScrollRect>())
            if (RectTransform* view = scroll->viewRect()) {
                Rect r = view->ScreenRect();
                v.clip = v.clipped ? Intersect(v.clip, r) : r;
                v.clipped = true;
            }
        // Children noted first: a visit may not add or remove any, but be safe.
        std::vector<GameObject*> children;
        for (const auto& child : o.children())
            children.push_back(child.get());
        for (GameObject* child : children)
            self(self, *child, v);
    };
    for (Canvas* canvas : canvases) {
        if (!canvas->gameObject()->activeInHierarchy()) continue;
        Visit v;
        v.camera = canvas->drawCamera();
        node(node, *canvas->gameObject(), v);
    }
}

void UiSystem::Layout() {
    Walk([](GameObject& o, const Visit&) {
        if (auto* scroll = o.GetComponent<ScrollRect>()) scroll->Apply();
        if (auto* grid = o.GetComponent<GridLayout>()) grid->Apply();
        if (auto* rt = o.GetComponent<RectTransform>()) rt->Sync();
        if (auto* toggle = o.GetComponent<Toggle>()) toggle->ShowGraphic();
    });
}

Graphic* UiSystem::Raycast(Vector2 p) {
    Graphic* top = nullptr;
    Walk([&](GameObject& o, const Visit& v) {
        if (v.clipped && !v.clip.Contains(p)) return;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) return;
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || !g->raycastTarget) continue;
            if (rt->rect().Contains(rt->ScreenToLocal(p, v.camera))) {
                top = g;
                break;
            }
        }
    });
    return top;
}

GameObject* UiSystem::PressTargetAt(Vector2 p) {
    Graphic* hit = Raycast(p);
    if (!hit) return nullptr;
    for (GameObject* o = hit->gameObject(); o; o = o->parent())
        if (HasHandler(*o)) return o;
    return nullptr;
}

void UiSystem::QueueClick(GameObject* object) {
    if (object) _queuedClicks.emplace_back(object, object->lifetime());
}

void UiSystem::Dispatch(GameObject& target, const PointerEvent& event) {
    std::vector<PointerClickHandler*> handlers;
    for (const auto& c : target.components())
        if (auto* h = TakingHandler(*c)) handlers.push_back(h);
    for (PointerClickHandler* h : handlers) {
        try {
            h->OnPointerClick(event);
        } catch (const std::exception& e) {
            _runtime.ReportError(target.Path() + ": a click handler threw: " + e.what());
        }
    }
}

void UiSystem::PointerPhase() {
    Layout();
    Input* input = _runtime.services().input;

    if (input)
        for (const Touch& t : input->Current().touches)
            if (t.phase == TouchPhase::Began && !t.beganOverUi && Raycast(t.position))
                input->MarkTouchOverUi(t.fingerId);

    auto queued = std::move(_queuedClicks);
    _queuedClicks.clear();
    for (auto& [object, life] : queued) {
        if (life.expired() || !object->activeInHierarchy()) continue;
        PointerEvent e;
        if (auto* rt = object->GetComponent<RectTransform>())
            e.position = rt->ScreenRect().center();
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
    if (std::hypot(pos.x - _press.start.x, pos.y - _press.start.y) > ScrollRect::DRAG_THRESHOLD)
        _press.dragged = _press.scroll != nullptr;
    if (_press.dragged && !_press.scrollLife.expired())
        _press.scroll->ScrollBy(pos.y - _press.last.y);
    _press.last = pos;
    if (in.pointerUp) {
        _pressed = false;
        GameObject* target = _press.targetLife.expired() ? nullptr : _press.target;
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
    if (_guiFrame != _runtime.time().frameCount) {
        _guiFrame = _runtime.time().frameCount;
        _gui.clear();
    }
    DrawItem item;
    item.kind = DrawItem::Kind::Texture;
    item.corners = {Vector2{r.x, r.yMax()}, Vector2{r.x, r.y}, Vector2{r.xMax(), r.y},
                    Vector2{r.xMax(), r.yMax()}};
    item.color = guiColor;
    item.picture = picture;
    _gui.push_back({guiDepth, std::move(item)});
}

DrawList UiSystem::BuildDrawList() {
    Layout();
    DrawList list;
    Walk([&](GameObject& o, const Visit& v) {
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) return;
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            DrawItem item;
            item.source = &o;
            item.clipped = v.clipped;
            item.clip = v.clip;
            item.color = g->color;
            if (auto* image = dynamic_cast<Image*>(g)) {
                item.kind = DrawItem::Kind::Image;
                item.corners = ToScreen(rt->WorldCorners(), v.camera);
                if (image->activeSprite()) item.picture = image->activeSprite()->name;
                item.preserveAspect = image->preserveAspect;
            } else if (auto* label = dynamic_cast<Label*>(g)) {
                item.kind = DrawItem::Kind::Text;
                item.fontSize = label->fontSize;
                auto* rich = dynamic_cast<RichTextLabel*>(label);
                item.faceColor = rich ? rich->faceColor : Color{};
                const TextLayout& layout = label->textInfo();
                const auto& shown = label->shownColors();
                const Transform& t = o.transform();
                for (std::size_t k = 0; k < layout.glyphs.size(); ++k) {
                    const GlyphInfo& gl = layout.glyphs[k];
                    if (!gl.visible) continue;
                    const Rect& b = gl.box;
                    DrawGlyph dg;
                    dg.character = gl.character;
                    dg.corners = ToScreen(
                        {t.TransformPoint({b.x, b.y, 0}), t.TransformPoint({b.x, b.yMax(), 0}),
                         t.TransformPoint({b.xMax(), b.yMax(), 0}),
                         t.TransformPoint({b.xMax(), b.y, 0})},
                        v.camera);
                    dg.colors = shown[k];
                    item.glyphs.push_back(dg);
                }
            } else {
                continue;
            }
            list.push_back(std::move(item));
        }
    });
    if (_guiFrame == _runtime.time().frameCount) {
        std::vector<const GuiDraw*> gui;
        for (const GuiDraw& d : _gui)
            gui.push_back(&d);
        std::stable_sort(gui.begin(), gui.end(),
                         [](const GuiDraw* a, const GuiDraw* b) { return a->depth > b->depth; });
        for (const GuiDraw* d : gui)
            list.push_back(d->item);
    }
    return list;
}

}  // namespace pw
