/*
 * Draws the log button and its overlay, and decides which presses they take. Both methods work
 * from the Log's two flags: TakePress flips consoleOpen, and the next Draw shows the result.
 */
#include "backends/sdl/log_console_view.h"

#include "backends/sdl/ui_painter.h"

namespace pw {

bool LogConsoleView::TakePress(Log& log, Vector2 point) {
    // The button is tested before the overlay, which would otherwise swallow the press meant to
    // close it.
    if (log.consoleButtonShown && Button().Contains(point)) {
        log.consoleOpen = !log.consoleOpen;
        return true;
    }
    return log.consoleButtonShown && log.consoleOpen;
}

void LogConsoleView::Draw(const Log& log, UiPainter& painter, const Letterbox& box,
                          float lineHeight) {
    if (!log.consoleButtonShown) return;
    const Rect button = Button();
    if (log.consoleOpen) {
        painter.FillRect({0, 0, box.width, box.height}, {0, 0, 0, 0.85f}, box);
        // The newest lines that fit, oldest at the top, below the button's row.
        const float top = button.yMax() + 8;
        const auto& lines = log.Recent();
        // In a box 720 high with lines of 20, (720 - 56 - 8) / 20 gives 32 whole lines.
        const std::size_t fit =
            lineHeight > 0 ? static_cast<std::size_t>((box.height - top - 8) / lineHeight) : 0;
        const std::size_t first = lines.size() > fit ? lines.size() - fit : 0;
        float y = top;
        for (std::size_t i = first; i < lines.size(); ++i, y += lineHeight)
            painter.DrawText(lines[i], {12, y}, LINE_SIZE, {0.9f, 0.95f, 0.9f, 1}, box);
    }
    // Painted after the overlay, so the button stays visible on top of it.
    painter.FillRect(
        button, log.consoleOpen ? Color{0.8f, 0.3f, 0.2f, 0.9f} : Color{0.2f, 0.2f, 0.2f, 0.75f},
        box);
    painter.DrawText("log", {button.x + 12, button.y + 8}, 20, {1, 1, 1, 1}, box);
}

}  // namespace pw
