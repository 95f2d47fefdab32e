#include "text_fit_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text_layout.h"
#include "shared/bubble_tail.h"

namespace pw::test {

namespace {

// What of a frame's picture its contents keep inside, in the picture's pixels, left,
// top, right, bottom: pictures stay within its visible edge (`edge`), text also off its
// rim and, on a button, off its lip (`rim`). Nine-sliced, both shrink with the corners
// in a box too small for them.
struct Frame {
    std::string_view picture;
    std::array<float, 4> edge;
    std::array<float, 4> rim;
};
constexpr Frame FRAMES[] = {
    {"ui/panel", {4, 4, 4, 4}, {12, 12, 12, 12}},
    {"ui/button", {8, 8, 8, 8}, {12, 12, 12, 24}},
};

const Frame* FrameOf(const GameObject* o) {
    // A scroll view's panel is a window onto its list, whose rows run past it by design.
    if (!o || o->GetComponent<ScrollRect>()) return nullptr;
    const Image* image = o->GetComponent<Image>();
    if (!image || !image->enabled() || !image->activeSprite()) return nullptr;
    for (const Frame& f : FRAMES)
        if (image->activeSprite()->name == f.picture) return &f;
    return nullptr;
}

// The frame's inside on the screen: its screen rectangle less the rim, drawn at the
// size the nine-slice draws it.
Rect Inside(GameObject* frameObject, const std::array<float, 4>& inset) {
    auto* rt = frameObject->GetComponent<RectTransform>();
    const Rect local = rt->rect(), screen = rt->ScreenRect();
    const PictureBorders& b = frameObject->GetComponent<Image>()->activeSprite()->slice;
    float fit = 1;
    if (b.left + b.right > 0) fit = std::min(fit, local.width / float(b.left + b.right));
    if (b.top + b.bottom > 0) fit = std::min(fit, local.height / float(b.top + b.bottom));
    const float sx = local.width > 0 ? screen.width / local.width : 1;
    const float sy = local.height > 0 ? screen.height / local.height : 1;
    const float l = inset[0] * fit * sx, t = inset[1] * fit * sy;
    const float r = inset[2] * fit * sx, bottom = inset[3] * fit * sy;
    return {screen.x + l, screen.y + t, screen.width - l - r, screen.height - t - bottom};
}

// Where the text's letters are on the screen: across, its glyph boxes; up and down, the
// em in the middle of each line box (which also holds accent room and the gap to the next
// line). The label is upright, as every label is.
std::optional<Rect> TextBounds(RectTransform& rt, const TextLayout& layout) {
    const Rect local = rt.rect(), screen = rt.ScreenRect();
    if (!(local.width > 0) || !(local.height > 0)) return std::nullopt;
    const float sx = screen.width / local.width, sy = screen.height / local.height;
    std::optional<Rect> bounds;
    for (const GlyphInfo& g : layout.glyphs) {
        if (!g.visible) continue;
        const float em = std::min(g.box.height, layout.fontSize);
        const float top = g.box.yMax() - (g.box.height - em) / 2;
        const Rect r{screen.x + (g.box.x - local.x) * sx, screen.y + (local.yMax() - top) * sy,
                     g.box.width * sx, em * sy};
        if (!bounds) {
            bounds = r;
            continue;
        }
        const float x0 = std::min(bounds->x, r.x), y0 = std::min(bounds->y, r.y);
        const float x1 = std::max(bounds->xMax(), r.xMax()),
                    y1 = std::max(bounds->yMax(), r.yMax());
        bounds = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    return bounds;
}

bool Within(const Rect& r, const Rect& box) {
    constexpr float SLACK = 0.5f;
    return r.x >= box.x - SLACK && r.xMax() <= box.xMax() + SLACK && r.y >= box.y - SLACK &&
           r.yMax() <= box.yMax() + SLACK;
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

}  // namespace

void TextFit::Check(Runtime& rt, const std::string& where) {
    // Walks the shown objects with the nearest frame above each.
    auto walk = [&](auto& self, GameObject* o, GameObject* frameObject,
                    const Frame* frame) -> void {
        if (!o->activeInHierarchy()) return;
        auto* rect = o->GetComponent<RectTransform>();
        auto* label = o->GetComponent<Label>();
        const bool shownLabel = label && label->enabled() && !label->text.empty();
        if (shownLabel) {
            ++_labels;
            const TextLayout& layout = label->textInfo();
            if (!layout.fits && _reported.insert(o->Path() + label->text).second)
                ADD_FAILURE() << where << ": \"" << label->text << "\" does not fit " << o->Path()
                              << " even at size " << layout.fontSize;
        }
        auto* image = o->GetComponent<Image>();
        const bool shownPicture = image && image->enabled() && image->activeSprite() &&
                                  image->color.a > 0 && !o->GetComponent<BubbleTail>();
        if (frame && rect && shownLabel) {
            const Rect box = Inside(frameObject, frame->rim);
            const std::optional<Rect> text = TextBounds(*rect, label->textInfo());
            if (text && !Within(*text, box) && _reported.insert(o->Path() + label->text).second)
                ADD_FAILURE() << where << ": \"" << label->text << "\" " << Describe(*text)
                              << " in " << o->Path() << " crosses the rim of "
                              << frameObject->Path() << ", inside " << Describe(box);
        }
        if (frame && rect && shownPicture) {
            const Rect box = Inside(frameObject, frame->edge);
            const Rect r = rect->ScreenRect();
            // One wholly outside its frame has been moved away (a cover slid off).
            const bool away =
                r.x >= box.xMax() || r.xMax() <= box.x || r.y >= box.yMax() || r.yMax() <= box.y;
            if (!away && !Within(r, box) && _reported.insert(o->Path()).second)
                ADD_FAILURE() << where << ": " << o->Path() << " " << Describe(r)
                              << " crosses the edge of " << frameObject->Path() << ", inside "
                              << Describe(box);
        }
        if (const Frame* own = FrameOf(o)) frameObject = o, frame = own;
        for (const auto& child : o->children())
            self(self, child.get(), frameObject, frame);
    };
    for (GameObject* root : rt.Roots())
        walk(walk, root, nullptr, nullptr);
}

}  // namespace pw::test
