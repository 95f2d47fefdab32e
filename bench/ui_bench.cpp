// The UI's cost per frame on a busy screen (a dictionary list of rows with picture and
// letter tiles): layout and pointer dispatch in the frame, then the draw list the
// backend asks for. Both must stay a small share of a phone's 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace pw {
namespace {

// `rows` rows of one picture and six letter tiles, in a scroll view.
std::unique_ptr<GameObject> ListCanvas(int rows) {
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto view = std::make_unique<GameObject>("View");
    view->AddComponent<RectTransform>()->sizeDelta = {1000, 600};
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto content = std::make_unique<GameObject>("Content");
    auto* contentRect = content->AddComponent<RectTransform>();
    contentRect->sizeDelta = {1000, 0};
    auto* list = content->AddComponent<GridLayout>();
    list->cellSize = {1000, 120};
    list->constraintCount = 1;
    list->fitHeight = true;
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_unique<GameObject>("Row");
        row->AddComponent<RectTransform>();
        row->AddComponent<Image>();
        row->AddComponent<Button>();
        row->AddComponent<GridLayout>()->childAlignment =
            r % 2 ? Alignment::MiddleRight : Alignment::UpperLeft;
        for (int k = 0; k < 7; ++k) {
            auto tile = std::make_unique<GameObject>("Tile");
            tile->AddComponent<RectTransform>();
            tile->AddComponent<Image>();
            auto text = std::make_unique<GameObject>("TmpText");
            text->AddComponent<RectTransform>();
            text->AddComponent<RichTextLabel>()->text = "A";
            tile->AddChild(std::move(text));
            row->AddChild(std::move(tile));
        }
        content->AddChild(std::move(row));
    }
    scroll->content = contentRect;
    view->AddChild(std::move(content));
    canvas->AddChild(std::move(view));
    return canvas;
}

void BM_UiFrameWithAPress(benchmark::State& state) {
    Runtime rt;
    Input input(rt);
    UiSystem ui(rt);
    rt.AddRoot(ListCanvas(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        input.Next().pointerPosition = {640, 360};
        input.Next().pointerDown = input.Next().pointerUp = true;
        rt.Frame(1.0 / 60);
    }
}
BENCHMARK(BM_UiFrameWithAPress)->Arg(20)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
    Runtime rt;
    Input input(rt);
    UiSystem ui(rt);
    rt.AddRoot(ListCanvas(static_cast<int>(state.range(0))));
    rt.Frame(1.0 / 60);
    // As the desktop backend builds it: into the list of the frame before.
    DrawList list;
    for (auto _ : state) {
        ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_UiDrawList)->Arg(20)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pw
