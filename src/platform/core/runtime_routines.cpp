// Timed routines: a routine runs at once up to its first wait, then resumes in the
// routine phase of the first frame whose time reaches the wait's end (WaitForSeconds) or
// of the next frame (NextFrame); it ends with its owner, or when stopped. A routine that
// is stopped while it runs ends when it next suspends.
#include <algorithm>
#include <exception>

#include "platform/core/runtime.h"

namespace pw {

namespace {
// Frame time is summed in doubles; a wait of 0.8 s at 1/60 s must end on frame 48.
constexpr double TIME_TOLERANCE = 1e-6;
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    const TimeState& t = Runtime::Current()->time();
    h.promise().resumeTime = t.time + seconds;
    h.promise().resumeFrame = t.frameCount + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    const TimeState& t = Runtime::Current()->time();
    h.promise().resumeTime = 0;
    h.promise().resumeFrame = t.frameCount + 1;
}

void Runtime::StartRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (owner._destroyed) {
        h.destroy();
        return;
    }
    _routines.push_back({&owner, h});
    ++owner._routines;
    ResumeRoutine(_routines.size() - 1);
}

void Runtime::ResumeRoutine(std::size_t index) {
    Routine::Handle h = _routines[index].handle;
    _routines[index].resuming = true;
    h.resume();
    // The routine may have started others: the vector may have grown, so index again.
    RoutineEntry& entry = _routines[index];
    entry.resuming = false;
    if (!h.done() && !entry.stop) return;
    if (h.done() && h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            ReportError(std::string(entry.owner->TypeName()) + " routine threw: " + e.what());
        } catch (...) {
            ReportError(std::string(entry.owner->TypeName()) + " routine threw");
        }
    }
    h.destroy();
    --entry.owner->_routines;
    entry.handle = {};
    _needsCompact = true;
}

void Runtime::RunRoutines() {
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        Routine::Handle h = _routines[i].handle;
        if (!h || _routines[i].owner->_destroyed) continue;
        const auto& p = h.promise();
        if (_time.frameCount < p.resumeFrame) continue;
        if (_time.time + TIME_TOLERANCE < p.resumeTime) continue;
        ResumeRoutine(i);
    }
}

void Runtime::StopRoutines(Behaviour& owner) {
    if (owner._routines == 0) return;
    for (auto& entry : _routines) {
        if (!entry.handle || entry.owner != &owner) continue;
        if (entry.resuming) {
            // A routine that stops its own behaviour's routines is running right now:
            // it ends when it next suspends or returns.
            entry.stop = true;
            continue;
        }
        entry.handle.destroy();
        entry.handle = {};
        --owner._routines;
    }
    _needsCompact = true;
}

void Behaviour::StartCoroutine(Routine routine) {
    Runtime* rt = gameObject() ? gameObject()->runtime() : nullptr;
    if (!rt) rt = Runtime::Current();
    if (rt) rt->StartRoutine(*this, std::move(routine));
}

void Behaviour::StopAllCoroutines() {
    if (Runtime* rt = Runtime::Current()) rt->StopRoutines(*this);
}

}  // namespace pw
