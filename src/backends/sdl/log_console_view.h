// The in-app log console as the desktop shows it: a small button in the top right
// corner of the screen while the screens have switched it on (LogConsole), and, when
// it is pressed, an overlay with the latest log lines over everything else. The button
// and the overlay take the presses that land on them; the app never sees those.
#pragma once

#include "backends/sdl/letterbox.h"
#include "platform/core/log.h"
#include "platform/core/reference_screen.h"
#include "platform/ui/rect.h"

namespace pw {

class UiPainter;

class LogConsoleView {
  public:
    // The button, reference pixels, at the screen's right edge whatever its width.
    static Rect Button() { return {ReferenceScreen::Width() - 64, 8, 56, 40}; }
    static constexpr float LINE_SIZE = 18;  // font size of the lines

    // A press of the primary pointer at `point` (reference pixels): true when the
    // console took it (the button switches the overlay; the open overlay swallows it).
    static bool TakePress(Log& log, Vector2 point);
    static void Draw(const Log& log, UiPainter& painter, const Letterbox& box, float lineHeight);
};

}  // namespace pw
