/*
 * Arranges the active children of an element in a grid by writing their anchors, size and anchored
 * position. Apply() gathers the children, asks Columns() for the width of the grid, optionally
 * resizes the element, and then places the cells from the aligned top left corner of the block.
 */
#include "platform/ui/grid_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace pw {

Json FieldTraits<Padding>::ToJson(Padding v) {
    return Json::array(
        {JsonNumber(v.left), JsonNumber(v.right), JsonNumber(v.top), JsonNumber(v.bottom)});
}

Result<> FieldTraits<Padding>::FromJson(Padding& v, const Json& j, FieldContext&) {
    if (!j.is_array() || j.size() != 4)
        return Fail("expected padding as four numbers: left, right, top, bottom");
    for (const auto& e : j)
        if (!e.is_number())
            return Fail("expected padding as four numbers: left, right, top, bottom");
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return {};
}

void GridLayout::Describe(Describer& d) {
    d.Field("padding", padding);
    d.Field("cellSize", cellSize);
    d.Field("spacing", spacing);
    d.Field("childAlignment", childAlignment);
    d.Field("constraintCount", constraintCount);
    d.Field("fitHeight", fitHeight);
}

int GridLayout::Columns(int childCount) const {
    int columns = constraintCount;
    if (columns <= 0) {
        auto* rt = GetComponent<RectTransform>();
        float width = rt ? rt->size().x - padding.left - padding.right : 0;
        // n cells have only n - 1 gaps, so one spacing is added to the width before dividing:
        // width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The small term keeps a
        // quotient that rounding left just under a whole number from losing a column.
        columns =
            static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x) + 1e-4f));
    }
    // Never more columns than children, so that a short row is aligned by its real width, and
    // never fewer than one, since Apply() divides by the result.
    return std::max(1, std::min(columns, std::max(childCount, 1)));
}

void GridLayout::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    std::vector<RectTransform*> cells;
    for (const auto& child : gameObject()->children())
        if (child->activeSelf() && !child->isDestroyed())
            if (auto* c = child->GetComponent<RectTransform>()) cells.push_back(c);
    const int n = static_cast<int>(cells.size());
    const int columns = Columns(n);
    // Rounds up: 7 children in 3 columns give (7 + 3 - 1) / 3 = 3 rows.
    const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
    const float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
    const float blockH = rows == 0 ? 0 : rows * cellSize.y + (rows - 1) * spacing.y;

    // Must come before the size is read below, because the vertical alignment works with the new
    // height.
    if (fitHeight) {
        float wanted = blockH + padding.top + padding.bottom;
        rt->SetSize({rt->size().x, wanted});
    }
    const Vector2 size = rt->size();
    const float areaW = size.x - padding.left - padding.right;
    const float areaH = size.y - padding.top - padding.bottom;
    const float startX = padding.left + (areaW - blockW) * HorizontalFraction(childAlignment);
    const float startY = padding.top + (areaH - blockH) * VerticalFraction(childAlignment);

    for (int i = 0; i < n; ++i) {
        RectTransform* c = cells[i];
        float x = startX + static_cast<float>(i % columns) * (cellSize.x + spacing.x);
        float y = startY + static_cast<float>(i / columns) * (cellSize.y + spacing.y);  // down
        // With both anchors on one point the parent's size drops out, and sizeDelta is the size
        // itself.
        c->anchorMin = c->anchorMax = {0, 1};
        c->sizeDelta = cellSize;
        // x and y lead to the cell's top left corner, y counting down, while anchoredPosition
        // places the pivot with y up. For a 100 x 100 cell at x 110, y 0 and a centred pivot this
        // gives (160, -50).
        c->anchoredPosition = {x + c->pivot.x * cellSize.x, -(y + (1 - c->pivot.y) * cellSize.y)};
    }
}

}  // namespace pw
