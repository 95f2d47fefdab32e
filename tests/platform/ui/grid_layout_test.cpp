/*
 * These tests lay out child cells with GridLayout and read the result back from RectTransforms.
 * The first gives a fixed-size element four children, one of them inactive, and compares the
 * screen rectangles of the rest; the second lets the grid set its own element's height. In both,
 * the frame has to run between setting the fields and checking, because that is when the layout is
 * applied.
 */
#include "platform/ui/grid_layout.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace pw {
namespace {

using test::DT;
using test::UiFixture;

TEST(GridLayout, PlacesCellsAsTheChildAlignmentSays) {
    struct Case {
        Alignment alignment;
        // With 0 the three active cells share one row; with 2 the third wraps to a second row.
        int32_t columns;
        // The block of cells is aligned as a whole. Two columns make it 210 x 110, so LowerRight
        // starts at x = 600 - 210 = 390 and y = 300 - 110 = 190.
        std::vector<Vector2> corners;  // each child's top-left corner on the screen
    };
    // A 600 x 300 element at the screen's top left; cells 100 x 50, 10 apart.
    const Case cases[] = {
        {Alignment::UpperLeft, 0, {{0, 0}, {110, 0}, {220, 0}}},
        {Alignment::MiddleRight, 0, {{280, 125}, {390, 125}, {500, 125}}},
        {Alignment::LowerRight, 0, {{280, 250}, {390, 250}, {500, 250}}},
        {Alignment::LowerRight, 2, {{390, 190}, {500, 190}, {390, 250}}},
        {Alignment::MiddleCenter, 2, {{195, 95}, {305, 95}, {195, 155}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(AlignmentName(c.alignment)) + " " + std::to_string(c.columns));
        UiFixture f;
        GameObject* row = UiFixture::AddElement(f.canvas, "Row", {0, 0, 600, 300});
        auto* grid = row->AddComponent<GridLayout>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 10};
        grid->childAlignment = c.alignment;
        grid->constraintCount = c.columns;
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 4; ++i) {
            GameObject* cell = GameObject::Create("Cell", row);
            auto* r = cell->AddComponent<RectTransform>();
            r->pivot = {0.5f, 0.5f};  // the cell is filled whatever the pivot
            cells.push_back(r);
        }
        cells[3]->gameObject()->SetActive(false);  // inactive children take no cell
        f.rt.Frame(DT);
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            Rect r = cells[i]->ScreenRect();
            EXPECT_FLOAT_EQ(r.x, c.corners[i].x) << "child " << i;
            EXPECT_FLOAT_EQ(r.y, c.corners[i].y) << "child " << i;
            EXPECT_FLOAT_EQ(r.width, 100);
            EXPECT_FLOAT_EQ(r.height, 50);
        }
    }
}

TEST(GridLayout, FitsItsHeightToItsRows) {
    UiFixture f;
    GameObject* list = UiFixture::AddElement(f.canvas, "Content", {0, 0, 400, 10});
    auto* grid = list->AddComponent<GridLayout>();
    grid->cellSize = {400, 120};
    grid->spacing = {0, 10};
    grid->padding = {0, 0, 5, 5};
    grid->constraintCount = 1;
    grid->fitHeight = true;
    for (int i = 0; i < 3; ++i)
        GameObject::Create("Row", list)->AddComponent<RectTransform>();
    f.rt.Frame(DT);
    // Padding, three rows and the two gaps between them make 390, replacing the starting height of
    // 10.
    EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->size().y, 5 + 3 * 120 + 2 * 10 + 5);
}

}  // namespace
}  // namespace pw
