/*
 * Places, turns and colours the tail image of a speech bubble. Each Update starts afresh: it picks
 * a target among the speakers in the bubble's local space, derives an edge, a base point and an
 * angle from it, and writes them to the tail's own transform. Without a usable target it hides the
 * image and leaves the transform alone. CheckContent reports the setup that Update needs, and
 * Update returns quietly when the main parts of it are missing.
 */
#include "shared/bubble_tail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/reference_screen.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace pw {

namespace {

constexpr float DEGREES = 57.29577951308232f;

// The comparisons are strict, so rectangles that only touch along an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace

void BubbleTail::Describe(Describer& d) {
    d.Field("speakers", speakers);
}

void BubbleTail::CheckContent(std::vector<std::string>& problems) const {
    if (!GetComponent<Image>()) problems.push_back("a bubble's tail needs an Image on its object");
    if (!gameObject()->parent() || !gameObject()->parent()->GetComponent<RectTransform>())
        problems.push_back("a bubble's tail must be a child of its bubble");
    if (speakers.empty()) problems.push_back("a bubble's tail needs at least one speaker");
    for (std::size_t i = 0; i < speakers.size(); ++i)
        if (!speakers[i] || !speakers[i]->GetComponent<RectTransform>())
            problems.push_back("speakers[" + std::to_string(i) + "] is not a UI element");
}

void BubbleTail::Update() {
    auto* image = GetComponent<Image>();
    auto* self = GetComponent<RectTransform>();
    GameObject* parent = gameObject()->parent();
    auto* bubble = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!image || !self || !bubble) return;

    // The nearest speaker on the screen, at the height of its head, in the bubble's space.
    const Rect r = bubble->rect();
    const Rect screen{0, 0, ReferenceScreen::Width(), ReferenceScreen::Height()};
    bool found = false;
    Vector2 target;
    float best = std::numeric_limits<float>::max();
    for (GameObject* speaker : speakers) {
        auto* rt = speaker ? speaker->GetComponent<RectTransform>() : nullptr;
        if (!rt || !speaker->activeInHierarchy()) continue;
        const Rect s = rt->ScreenRect();
        if (!Overlaps(s, screen)) continue;
        const Vector2 head = bubble->ScreenToLocal({s.center().x, s.y + s.height * 0.3f});
        const Vector2 c = r.center();
        // Distance is measured from the bubble's centre, and on a tie the earlier speaker in the
        // list wins.
        const float distance = std::hypot(head.x - c.x, head.y - c.y);
        if (distance < best) best = distance, target = head, found = true;
    }
    if (!found || r.Contains(target)) {
        // Only the image is disabled, so a later frame can show the tail again at the end of this
        // method.
        image->SetEnabled(false);
        return;
    }

    // The edge that faces the speaker, and the place on it nearest the speaker that keeps
    // clear of the round corners. Local space: y up.
    const float outX = target.x - std::clamp(target.x, r.x, r.xMax());
    const float outY = target.y - std::clamp(target.y, r.y, r.yMax());
    const float halfWidth = self->size().x / 2;
    auto along = [&](float v, float lo, float hi) {
        // The cap at half the edge keeps the lower bound from passing the upper one, which
        // std::clamp does not allow. A tail 40 wide on an edge from -200 to 200 keeps within -132
        // to 132; on an edge only 100 long it sits in the middle.
        const float margin = std::min(CORNER + halfWidth, (hi - lo) / 2);
        return std::clamp(v, lo + margin, hi - margin);
    };
    Vector2 base;
    float straight = 0;  // the turn that points straight out of the edge
    // The axis with the larger overshoot decides the edge; a tie goes to the top or bottom.
    if (std::fabs(outY) >= std::fabs(outX)) {
        base.x = along(target.x, r.x, r.xMax());
        base.y = outY < 0 ? r.y + INSET : r.yMax() - INSET;
        straight = outY < 0 ? 0 : 180;
    } else {
        base.y = along(target.y, r.y, r.yMax());
        base.x = outX > 0 ? r.xMax() - INSET : r.x + INSET;
        straight = outX > 0 ? 90 : -90;
    }
    // Turned by a, the picture's tip (down, -y) points along (sin a, -cos a).
    const float wanted = std::atan2(target.x - base.x, base.y - target.y) * DEGREES;
    // Takes the short way round before clamping. On the top edge, wanted -170 less straight 180 is
    // -350, which becomes 10; clamped unwrapped, it would lean the wrong way by the full limit.
    float off = std::remainder(wanted - straight, 360.0f);
    off = std::clamp(off, -MAX_TURN, MAX_TURN);

    self->anchorMin = self->anchorMax = {0.5f, 0.5f};
    // With both anchors at the parent's middle, the position is an offset from the bubble's
    // centre, so the centre is subtracted.
    self->anchoredPosition = {base.x - r.center().x, base.y - r.center().y};
    self->Sync();
    transform().localRotation = Quaternion::Euler({0, 0, straight + off});
    // Copied every frame, so the tail follows changes in the bubble's colour; a bubble without an
    // Image leaves the tail's colour alone.
    if (auto* look = parent->GetComponent<Image>()) image->color = look->color;
    image->SetEnabled(true);
}

}  // namespace pw
