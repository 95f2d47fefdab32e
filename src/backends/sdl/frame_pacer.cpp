#include "backends/sdl/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace pw {

namespace {
using Clock = FramePacer::Clock;
Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}
}  // namespace

double FramePacer::BeginFrame(int targetFrameRate) {
    if (_step) {
        const double dt = _started ? *_step : 0;
        _started = true;
        return dt;
    }
    const auto now = Clock::now();
    const double period = Period(targetFrameRate);
    // No time has passed before the first frame: it shows the scene as it was built
    // (a screen's fade fully opaque), and the clock starts with it.
    double dt = 0;
    if (_started) dt = std::chrono::duration<double>(now - _last).count();
    if (!_started || now > _due + Seconds(period)) _due = now;  // fell behind: start afresh
    // The first frame is the screen's fade, still opaque; the second, the first with the
    // screen under it, follows at once rather than a period later.
    if (_started) _due += Seconds(period);
    _started = true;
    _last = now;
    return std::clamp(dt, 0.0, MAX_STEP);
}

void FramePacer::WaitForNextFrame(const std::function<bool()>& begin) {
    if (_step) return;
    for (auto now = Clock::now(); now < _due; now = Clock::now()) {
        if (begin && begin()) return;
        std::this_thread::sleep_for(std::min<Clock::duration>(_due - now, IDLE_SLICE));
    }
}

}  // namespace pw
