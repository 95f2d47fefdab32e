/*
 * Gives an element one shape that covers its parent or lies inside it. Apply computes the size
 * from the parent's rectangle and stores it as sizeDelta; the other functions carry the fields to
 * and from content and check them.
 */
#include "platform/ui/backdrop_shape.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/find_component.h"
#include "platform/ui/rect_transform.h"

namespace pw {

Json FieldTraits<ShapeFit>::ToJson(ShapeFit v) {
    return v == ShapeFit::Cover ? "Cover" : "Contain";
}

Result<> FieldTraits<ShapeFit>::FromJson(ShapeFit& v, const Json& j, FieldContext&) {
    if (j == "Cover") {
        v = ShapeFit::Cover;
    } else if (j == "Contain") {
        v = ShapeFit::Contain;
    } else {
        // An unknown name leaves the value as it was.
        return Fail("expected a fit: Cover or Contain");
    }
    return {};
}

void BackdropShape::Describe(Describer& d) {
    d.Field("fit", fit);
    d.Field("ratio", ratio);
}

void BackdropShape::CheckContent(std::vector<std::string>& problems) const {
    if (!(ratio > 0 && ratio < 100))
        problems.push_back("ratio must be a width over a height, above 0 and below 100");
}

void BackdropShape::Apply(Rect parent) {
    GameObject* o = gameObject();
    RectTransform* rt = o ? FindComponent<RectTransform>(*o) : nullptr;
    // An empty parent or unusable ratio keeps the last size.
    if (!rt || !(ratio > 0) || !(parent.width > 0 && parent.height > 0)) return;
    // The two candidate sizes: the parent's width, or its height, kept whole.
    const Vector2 byWidth{parent.width, parent.width / ratio};
    const Vector2 byHeight{parent.height * ratio, parent.height};
    const bool envelope = fit == ShapeFit::Cover;
    // In a 1200x900 parent at 16:9 the candidates are 1200x675 and 1600x900: Cover takes the
    // second, Contain the first.
    const Vector2 size = (byWidth.y >= byHeight.y) == envelope ? byWidth : byHeight;
    rt->sizeDelta = {size.x - (rt->anchorMax.x - rt->anchorMin.x) * parent.width,
                     size.y - (rt->anchorMax.y - rt->anchorMin.y) * parent.height};
}

}  // namespace pw
