/*
 * Plays tweens, pauses and callbacks from one list of steps. The Sequence handle locks a weak
 * pointer to the core and edits that list; adding a step clears laidOut, and the next Length, or
 * the first Advance past the start delay, lays the steps out again. Advance then turns the elapsed
 * time into each step's local time and drives its tween through ApplyAt.
 */
#include "platform/anim/sequence.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace pw {

namespace detail {

// Walks the steps once, with end as the latest finish so far. Append 0.5 s, Join 0.8 s, Append
// 0.25 s start at 0, 0 and 0.8, and the length is 1.05: the longer joined tween holds the next
// step back.
void SequenceCore::LayOut() {
    double end = 0;        // the timeline so far
    double lastStart = 0;  // where the step added last starts: Join's reference
    for (Step& s : steps) {
        switch (s.kind) {
            case Kind::Append:
                s.at = end;
                lastStart = end;
                end = std::max(end, s.at + s.tween->delay + s.tween->duration);
                break;
            case Kind::Join:
                // lastStart stays as it is, so several joins in a row share one start. After an
                // interval, a join starts together with the pause, not after it.
                s.at = lastStart;
                end = std::max(end, s.at + s.tween->delay + s.tween->duration);
                break;
            case Kind::Interval:
                s.at = end;
                lastStart = end;
                end += s.interval;
                break;
            case Kind::Callback:
                s.at = end;
                lastStart = end;
                break;
        }
    }
    _length = end;
    laidOut = true;
}

double SequenceCore::Length() {
    if (!laidOut) LayOut();
    return _length;
}

bool SequenceCore::Alive() const {
    if (!Playable::Alive()) return false;
    // Steps that have ended still count, so losing the target of a tween already played ends the
    // sequence too.
    for (const Step& s : steps)
        if (s.tween && !s.tween->Alive()) return false;
    return true;
}

bool SequenceCore::Advance(double dt) {
    elapsed += dt;
    double t = elapsed - delay;
    if (t < -TIME_EPSILON) return false;
    if (!laidOut) LayOut();
    for (Step& s : steps) {
        if (s.ended) continue;
        if (s.kind == Kind::Callback) {
            // Stopping the walk loses nothing: a callback sits at the end of the timeline so far,
            // and no later step, joined ones included, is placed before it.
            if (t < s.at - TIME_EPSILON) break;
            s.ended = true;
            RunCallback(s.callback);
            // The callback may have killed the sequence or freed nothing yet (objects go
            // at the end of the frame); a kill stops it here.
            if (killed) return false;
            continue;
        }
        if (s.kind == Kind::Interval) {
            if (t >= s.at + s.interval - TIME_EPSILON) s.ended = true;
            continue;
        }
        TweenCore& tw = *s.tween;
        double local = t - s.at - tw.delay;
        if (local < -TIME_EPSILON) continue;  // a later step may already be due (Join)
        // A step killed through its own handle is passed over without its callback, but its time
        // stays in the timeline, so later steps don't move up.
        if (tw.killed) {
            s.ended = true;
            continue;
        }
        if (tw.ApplyAt(local)) {
            s.ended = true;
            tw.finished = true;
            RunCallback(tw.onComplete);
            if (killed) return false;
        }
    }
    return t >= _length - TIME_EPSILON;
}

}  // namespace detail

Sequence& Sequence::Add(detail::SequenceCore::Kind kind, Tween tween) {
    auto core = _core.lock();
    auto tw = tween._core.lock();
    if (!core || !tw) return *this;
    // A zero-duration tween has already written its end value; taking that back lets the change
    // wait for its turn.
    tw->UndoAtOnce();
    // TweenSystem drops whatever carries this flag from its own list, so from then on the step's
    // pointer keeps the tween alive and the sequence alone advances it.
    tw->inSequence = true;
    detail::SequenceCore::Step step;
    step.kind = kind;
    step.tween = std::move(tw);
    core->steps.push_back(std::move(step));
    core->laidOut = false;
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    return Add(detail::SequenceCore::Kind::Append, std::move(tween));
}

Sequence& Sequence::Join(Tween tween) {
    return Add(detail::SequenceCore::Kind::Join, std::move(tween));
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto core = _core.lock()) {
        detail::SequenceCore::Step step;
        step.kind = detail::SequenceCore::Kind::Interval;
        step.interval = std::max(seconds, 0.0f);
        core->steps.push_back(std::move(step));
        core->laidOut = false;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto core = _core.lock()) {
        detail::SequenceCore::Step step;
        step.kind = detail::SequenceCore::Kind::Callback;
        step.callback = std::move(callback);
        core->steps.push_back(std::move(step));
        core->laidOut = false;
    }
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    if (auto core = _core.lock()) core->delay = std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    if (auto core = _core.lock()) core->onComplete = std::move(callback);
    return *this;
}

Sequence& Sequence::BindTo(const GameObject* object) {
    if (auto core = _core.lock())
        if (object) core->lifetimes.push_back(object->lifetime());
    return *this;
}

void Sequence::Kill() {
    if (auto core = _core.lock()) core->killed = true;
}

bool Sequence::IsActive() const {
    auto core = _core.lock();
    return core && !core->killed && !core->finished;
}

float Sequence::Length() const {
    auto core = _core.lock();
    return core ? static_cast<float>(core->Length()) : 0;
}

}  // namespace pw
