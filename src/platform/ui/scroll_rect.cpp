#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/rect_transform.h"

namespace pw {

void ScrollRect::Describe(Describer& d) {
    d.Field("content", content);
    d.Field("viewport", viewport);
    d.Field("verticalNormalizedPosition", verticalNormalizedPosition);
    d.Op("SetVerticalNormalizedPosition", this, &ScrollRect::SetVerticalNormalizedPosition);
}

RectTransform* ScrollRect::viewRect() const {
    return viewport ? viewport : GetComponent<RectTransform>();
}

float ScrollRect::ScrollRange() const {
    RectTransform* view = viewRect();
    if (!content || !view) return 0;
    return std::max(0.0f, content->size().y - view->size().y);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    verticalNormalizedPosition = position;
    Apply();
}

void ScrollRect::Apply() {
    verticalNormalizedPosition = std::clamp(verticalNormalizedPosition, 0.0f, 1.0f);
    if (!content) return;
    // A content that sizes itself to its rows does so first, so the range is current.
    if (auto* grid = content->GetComponent<GridLayout>()) grid->Apply();
    content->pivot.y = 1;
    content->anchorMin.y = content->anchorMax.y = 1;
    content->anchoredPosition.y = (1 - verticalNormalizedPosition) * ScrollRange();
}

void ScrollRect::ScrollBy(float pixels) {
    float range = ScrollRange();
    if (range <= 0) return;
    // Content follows the finger: moving it up (pixels < 0) shows what lies below.
    SetVerticalNormalizedPosition(verticalNormalizedPosition + pixels / range);
}

}  // namespace pw
