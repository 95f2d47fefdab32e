/*
 * Finds which link of a rich label lies under a screen point, testing the point in the label's
 * local space against each link's glyph boxes.
 */
#include "platform/ui/rich_text_label.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace pw {

void RichTextLabel::Describe(Describer& d) {
    d.Field("text", text);
    d.Field("color", color);
    d.Field("faceColor", faceColor);
    d.Field("fontSize", fontSize);
    d.Field("alignment", alignment);
    d.Field("enableWordWrapping", enableWordWrapping);
    d.Field("raycastTarget", raycastTarget);
    d.Field("enabled", _enabled);
}

int RichTextLabel::FindIntersectingLink(Vector2 screenPoint, const Camera* camera) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return -1;
    const TextLayout& layout = textInfo();
    Vector2 local = rt->ScreenToLocal(screenPoint, camera);
    for (std::size_t l = 0; l < layout.links.size(); ++l) {
        // Glyphs are tested singly, so a link wrapped over two lines is not hit in the blank space
        // beside them. A link without glyphs has none to hit.
        const LinkInfo& link = layout.links[l];
        for (int k = link.firstGlyph; k < link.firstGlyph + link.glyphCount; ++k)
            if (layout.glyphs[k].box.Contains(local)) return static_cast<int>(l);
    }
    return -1;
}

}  // namespace pw
