// Frame pacing by the clock, with vertical sync off: frames are due at the target rate
// the app sets (Time::SetTargetFrameRate), and the frame time each frame is given is
// what the clock measured since the previous one.
//
// Frames are due on a fixed schedule (the previous due time plus one period), so the
// rate holds on average even though each sleep overshoots a little. A frame that came
// too late does not make the following ones hurry to catch up: the schedule starts
// again from now. A long stall (a window being dragged, a debugger) counts as at most
// MAX_STEP seconds, so tweens and routines do not jump.
//
// A driven pacer (Drive) ignores the clock: every frame but the first gets the same
// step and none waits, so a test sees the same frames however busy the machine is.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace pw {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int DEFAULT_RATE = 60;  // when the app has set no rate (-1 or 0)
    static constexpr double MAX_STEP = 0.1;
    // Often enough that a press is answered within a few milliseconds, and seldom
    // enough that a screen at rest costs next to nothing: each wake-up is a thread switch.
    static constexpr std::chrono::milliseconds IDLE_SLICE{4};

    // The frame time of the frame about to run, seconds. The first frame gets 0.
    double BeginFrame(int targetFrameRate);
    // Waits until the next frame is due (the rate was fixed when the frame began), asking
    // `begin` every IDLE_SLICE while it waits whether the frame should begin now (a press
    // is waiting); frames that follow stay on the schedule.
    void WaitForNextFrame(const std::function<bool()>& begin);

    // From now on each frame gets `step` seconds and frames never wait.
    void Drive(double step) { _step = step; }

    static double Period(int targetFrameRate) {
        return 1.0 / (targetFrameRate > 0 ? targetFrameRate : DEFAULT_RATE);
    }

  private:
    bool _started = false;
    Clock::time_point _last;      // when the previous frame began
    Clock::time_point _due;       // when the next frame may begin
    std::optional<double> _step;  // driven: each frame's time
};

}  // namespace pw
