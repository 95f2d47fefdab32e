#include "backends/sdl/virtual_desk.h"

#include <algorithm>

#include "backends/sdl/picture_textures.h"
#include "platform/ar/image_target.h"
#include "platform/ar/image_target_tracker.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_screen.h"
#include "platform/core/runtime.h"
#include "platform/space/camera.h"
#include "platform/ui/ui_system.h"

namespace pw {

namespace {

constexpr float GAP = 20;
// How far in front of the camera a card on the desk lies.
constexpr float CARD_DEPTH = 1;

ImageTargetTracker* TrackerOf(Runtime* runtime) {
    return runtime ? runtime->services().tracker : nullptr;
}

bool Inside(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

}  // namespace

void VirtualDesk::Sync(Runtime* runtime) {
    ImageTargetTracker* tracker = TrackerOf(runtime);
    std::vector<Card> now;
    if (tracker)
        for (ImageTarget* t : tracker->targets()) {
            const std::string& name = t->gameObject()->name();
            auto same = std::find_if(_cards.begin(), _cards.end(),
                                     [&](const Card& c) { return c.target == name; });
            Card card = same != _cards.end() ? *same : Card{name, {}, false, {}, false};
            card.picture = t->imageName;
            // Until the tracker has applied the desk's own report, the desk knows better.
            if (card.awaiting && t->isShown() == card.inView) card.awaiting = false;
            // A card reported by someone else (a script) lies where the camera sees it.
            if (!card.awaiting && t->isShown() && !card.inView) {
                card.inView = true;
                if (const Camera* camera = Camera::Main()) {
                    Vector3 s = camera->WorldToScreenPoint(t->transform().position());
                    card.at = {s.x, std::min(s.y, TrayTop() - VIEW_CARD / 2)};
                }
            } else if (!card.awaiting && !t->isShown() && card.inView && same != _cards.end() &&
                       static_cast<int>(same - _cards.begin()) != _dragging) {
                card.inView = false;
            }
            now.push_back(card);
        }
    if (now.size() != _cards.size()) _dragging = -1;
    _cards = std::move(now);
}

bool VirtualDesk::Active(Runtime* runtime) {
    Sync(runtime);
    return !_cards.empty();
}

float VirtualDesk::TrayTop() {
    return ReferenceScreen::Height() - TRAY_HEIGHT;
}

Rect VirtualDesk::RectOf(std::size_t index) const {
    const Card& c = _cards[index];
    if (c.inView || static_cast<int>(index) == _dragging) {
        float s = c.at.y < TrayTop() ? VIEW_CARD : TRAY_CARD;
        return {c.at.x - s / 2, c.at.y - s / 2, s, s};
    }
    // The tray's place of the card: in order, centred.
    const float width = _cards.size() * TRAY_CARD + (_cards.size() - 1) * GAP;
    const float x = (ReferenceScreen::Width() - width) / 2 + index * (TRAY_CARD + GAP);
    const float y = TrayTop() + (TRAY_HEIGHT - TRAY_CARD) / 2;
    return {x, y, TRAY_CARD, TRAY_CARD};
}

void VirtualDesk::Report(Runtime* runtime, Card& card) {
    ImageTargetTracker* tracker = TrackerOf(runtime);
    if (!tracker) return;
    card.awaiting = true;
    if (!card.inView) {
        tracker->Report(card.target, TrackingStatus::NoPose);
        return;
    }
    // Where the camera sees the point let go, on the desk's plane in front of it.
    TargetPose pose;
    if (const Camera* camera = Camera::Main()) {
        const Transform& t = camera->transform();
        Ray ray = camera->ScreenPointToRay(card.at);
        Vector3 inView = t.rotation().Inverse().Rotate(ray.direction);
        if (inView.z > 0) pose.position = inView * (CARD_DEPTH / inView.z);
    }
    tracker->Report(card.target, TrackingStatus::Tracked, pose);
}

bool VirtualDesk::Takes(Runtime* runtime, const SDL_Event& event, const Letterbox& windowBox) {
    auto point = [&windowBox](int x, int y) {
        return windowBox.ToReference({static_cast<float>(x), static_cast<float>(y)});
    };
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        if (!Active(runtime)) return false;
        const Vector2 p = point(event.button.x, event.button.y);
        // The UI lies over the desk: a button, or a notice's dimmer, gets the press.
        if (UiSystem* ui = runtime->services().ui; ui && ui->Raycast(p)) return false;
        // The topmost card under the press: those in view lie over the tray's.
        for (int i = static_cast<int>(_cards.size()) - 1; i >= 0; --i) {
            Rect r = RectOf(i);
            if (!Inside(r, p)) continue;
            _dragging = i;
            _grab = p - Vector2{r.x + r.width / 2, r.y + r.height / 2};
            _cards[i].at = p - _grab;
            return true;
        }
        return false;
    }
    if (_dragging < 0 || _dragging >= static_cast<int>(_cards.size())) return false;
    Card& card = _cards[_dragging];
    if (event.type == SDL_MOUSEMOTION) {
        card.at = point(event.motion.x, event.motion.y) - _grab;
        return true;
    }
    if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
        card.at = point(event.button.x, event.button.y) - _grab;
        const bool wasInView = card.inView;
        card.inView = card.at.y < TrayTop();
        if (card.inView || wasInView) Report(runtime, card);
        _dragging = -1;
        return true;
    }
    return false;
}

VirtualDesk::Look VirtualDesk::Appearance() const {
    Look look;
    auto add = [&](std::size_t i) { look.cards.emplace_back(_cards[i].picture, RectOf(i)); };
    for (std::size_t i = 0; i < _cards.size(); ++i)
        if (static_cast<int>(i) != _dragging) add(i);
    // The card being dragged lies over the others.
    if (_dragging >= 0 && _dragging < static_cast<int>(_cards.size())) add(_dragging);
    return look;
}

void VirtualDesk::Paint(SDL_Renderer* renderer, PictureTextures& pictures, const Letterbox& box) {
    auto fill = [&](const Rect& r, SDL_Color c) {
        Rect o = box.ToOutput(r);
        SDL_FRect f{o.x, o.y, o.width, o.height};
        // Opaque: no blending, which in software is many times faster.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &f);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    };
    // A pale wooden desk, and the tray a shade darker.
    const float w = ReferenceScreen::Width(), h = ReferenceScreen::Height();
    fill({0, 0, w, h}, {236, 220, 194, 255});
    fill({0, TrayTop(), w, TRAY_HEIGHT}, {196, 170, 132, 255});
    for (const auto& [picture, place] : Appearance().cards) {
        Rect r = box.ToOutput(place);
        SDL_FRect f{r.x, r.y, r.width, r.height};
        if (SDL_Texture* t = pictures.Get(picture))
            SDL_RenderCopyF(renderer, t, nullptr, &f);
        else
            fill(place, {255, 255, 255, 255});
    }
}

}  // namespace pw
