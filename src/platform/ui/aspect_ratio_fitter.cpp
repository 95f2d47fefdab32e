/*
 * Sizes an element to a fixed width over height from its parent's rectangle. Apply works out the
 * size and writes only sizeDelta, so anchors and pivot stay; the rest reads, writes and checks the
 * content fields.
 */
#include "platform/ui/aspect_ratio_fitter.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/find_component.h"
#include "platform/ui/rect_transform.h"

namespace pw {

Json FieldTraits<AspectMode>::ToJson(AspectMode v) {
    return v == AspectMode::EnvelopeParent ? "EnvelopeParent" : "FitInParent";
}

Result<> FieldTraits<AspectMode>::FromJson(AspectMode& v, const Json& j, FieldContext&) {
    if (j == "EnvelopeParent") {
        v = AspectMode::EnvelopeParent;
    } else if (j == "FitInParent") {
        v = AspectMode::FitInParent;
    } else {
        return Fail("expected an aspect mode: EnvelopeParent or FitInParent");
    }
    return {};
}

void AspectRatioFitter::Describe(Describer& d) {
    d.Field("aspectMode", aspectMode);
    d.Field("aspectRatio", aspectRatio);
}

void AspectRatioFitter::CheckContent(std::vector<std::string>& problems) const {
    // Written as a negated range so that NaN is reported too.
    if (!(aspectRatio > 0 && aspectRatio < 100))
        problems.push_back("aspectRatio must be a width over a height, above 0 and below 100");
}

void AspectRatioFitter::Apply(Rect parent) {
    GameObject* o = gameObject();
    RectTransform* rt = o ? FindComponent<RectTransform>(*o) : nullptr;
    if (!rt || !(aspectRatio > 0) || !(parent.width > 0 && parent.height > 0)) return;
    // The two candidate sizes: the parent's width, or its height, kept whole.
    const Vector2 byWidth{parent.width, parent.width / aspectRatio};
    const Vector2 byHeight{parent.height * aspectRatio, parent.height};
    const bool envelope = aspectMode == AspectMode::EnvelopeParent;
    // For a 1280x720 parent and ratio 4/3 the candidates are 1280x960 and 960x720: EnvelopeParent
    // takes the first, FitInParent the second.
    const Vector2 size = (byWidth.y >= byHeight.y) == envelope ? byWidth : byHeight;
    // sizeDelta is added to the anchors' span, so that span comes off: stretched anchors turn
    // 1280x960 into (0, 240).
    rt->sizeDelta = {size.x - (rt->anchorMax.x - rt->anchorMin.x) * parent.width,
                     size.y - (rt->anchorMax.y - rt->anchorMin.y) * parent.height};
}

}  // namespace pw
