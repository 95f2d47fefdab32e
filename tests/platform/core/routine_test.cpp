/*
 * Checks when a coroutine started on a behaviour runs, waits, resumes and ends. Each test builds a
 * Fixture, starts routines of its Waiter and steps the runtime with chosen frame times. The
 * routines append to the Waiter's steps as they go, so comparing that list shows both how far they
 * got and in what order. Nothing resumes between frames: after the first stretch, progress comes
 * from calls to Frame.
 */
#include "platform/core/routine.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"

namespace pw {
namespace {

// Holds the routines under test together with the record they write. They are member functions, so
// a routine must not be resumed once its Waiter is gone.
class Waiter final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Waiter";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Waiter>(*this); }

    Routine WaitThenMark(double seconds) {
        steps.push_back("before");
        co_await WaitForSeconds(seconds);
        steps.push_back("after");
        resumedAt = Time::Elapsed();
        resumedFrame = Time::FrameCount();
    }
    Routine TwoFrames() {
        co_await NextFrame();
        steps.push_back("frame+1");
        co_await NextFrame();
        steps.push_back("frame+2");
    }
    Routine Outer() {
        steps.push_back("outer");
        // The inner routine runs up to its own first wait inside this call, so "before" is
        // recorded before Outer goes on. Outer does not wait for it to finish.
        StartCoroutine(WaitThenMark(0.1));
        co_await NextFrame();
        steps.push_back("outer done");
    }
    Routine Failing() {
        co_await NextFrame();
        throw std::runtime_error("gone wrong");
    }
    Routine StopsItself() {
        co_await NextFrame();
        steps.push_back("stopping");
        // Called while this routine is still running, so it carries on to the co_await below and
        // is ended there.
        StopAllCoroutines();
        co_await NextFrame();
        steps.push_back("never");
    }

    std::vector<std::string> steps;
    // The -1 values mean that WaitThenMark has not resumed yet.
    double resumedAt = -1;
    long long resumedFrame = -1;
};

// The initializers run in declaration order, each using the member above it, so the order must
// stay.
struct Fixture {
    Runtime rt;
    GameObject* object = rt.AddRoot(std::make_unique<GameObject>("W"));
    Waiter* w = object->AddComponent<Waiter>();
};

TEST(Routine, RunsAtOnceUpToItsFirstWait) {
    Fixture f;
    f.w->StartCoroutine(f.w->WaitThenMark(1));
    EXPECT_EQ(f.w->steps, (std::vector<std::string>{"before"}));
}

TEST(Routine, WaitResumesOnTheFirstFrameAtOrAfterItsEnd) {
    // 0.8 s at 1/60 s: started inside frame 1 (time 1/60), resumes 48 frames later.
    Fixture f;
    f.rt.Frame(1.0 / 60);
    f.w->StartCoroutine(f.w->WaitThenMark(0.8));
    for (int i = 0; i < 47; ++i)
        f.rt.Frame(1.0 / 60);
    // After 47 more frames only 47/60 = 0.783 s have passed, so the wait still holds.
    EXPECT_EQ(f.w->steps.size(), 1u);
    f.rt.Frame(1.0 / 60);
    EXPECT_EQ(f.w->resumedFrame, 49);
    EXPECT_NEAR(f.w->resumedAt, 49.0 / 60, 1e-9);
}

TEST(Routine, WaitWithUnevenFramesResumesOnTheFirstFrameReachingTheTime) {
    struct Case {
        std::vector<double> frames;  // frame times after the wait began at t = 0
        long long resumeFrame;       // frame count at which it resumes
    };
    // The wait starts before any frame has run, so the resume frame is also the one-based position
    // in the list. In the third case the doubles add up to slightly less than 0.8, so the
    // comparison needs a small tolerance, yet one too small to let 0.79 through.
    const std::vector<Case> cases = {
        {{0.3, 0.3, 0.19, 0.02, 0.5}, 4},   // 0.81 is the first time >= 0.8
        {{0.3, 0.5, 0.1}, 2},               // exactly 0.8 counts
        {{0.05, 0.05, 0.7, 0.1}, 3},        // sums to 0.8 within rounding
        {{0.05, 0.05, 0.6, 0.09, 0.2}, 5},  // 0.79 falls short
        {{1.5}, 1},                         // one long frame
    };
    for (const auto& c : cases) {
        Fixture f;
        f.w->StartCoroutine(f.w->WaitThenMark(0.8));
        for (double dt : c.frames)
            f.rt.Frame(dt);
        EXPECT_EQ(f.w->resumedFrame, c.resumeFrame);
    }
}

TEST(Routine, NextFrameResumesOncePerFrameAndNeverInTheFrameItWaited) {
    Fixture f;
    f.w->StartCoroutine(f.w->TwoFrames());
    EXPECT_TRUE(f.w->steps.empty());
    f.rt.Frame(1.0 / 60);
    EXPECT_EQ(f.w->steps, (std::vector<std::string>{"frame+1"}));
    f.rt.Frame(1.0 / 60);
    EXPECT_EQ(f.w->steps, (std::vector<std::string>{"frame+1", "frame+2"}));
}

TEST(Routine, ZeroWaitResumesNextFrame) {
    Fixture f;
    f.w->StartCoroutine(f.w->WaitThenMark(0));
    // Even a wait of zero suspends, so only "before" is there until a frame runs.
    EXPECT_EQ(f.w->steps.size(), 1u);
    f.rt.Frame(1.0 / 60);
    EXPECT_EQ(f.w->steps.size(), 2u);
}

TEST(Routine, ARoutineCanStartAnother) {
    Fixture f;
    f.w->StartCoroutine(f.w->Outer());
    EXPECT_EQ(f.w->steps, (std::vector<std::string>{"outer", "before"}));
    for (int i = 0; i < 6; ++i)
        f.rt.Frame(1.0 / 60);
    // "outer done" comes in frame 1, and "after" in frame 6, when 6/60 = 0.1 s have passed.
    EXPECT_EQ(f.w->steps, (std::vector<std::string>{"outer", "before", "outer done", "after"}));
}

TEST(Routine, EndsWhenItsObjectIsDestroyed) {
    Fixture f;
    f.w->StartCoroutine(f.w->WaitThenMark(0.1));
    GameObject::Destroy(f.object);
    f.rt.Frame(1.0 / 60);
    // Runs well past the 0.1 s wait: a routine still scheduled would resume on a destroyed Waiter.
    // From here f.w and f.object must not be used.
    for (int i = 0; i < 20; ++i)
        f.rt.Frame(1.0 / 60);
    EXPECT_EQ(f.rt.FindObject("/W"), nullptr);
}

TEST(Routine, AThrowingRoutineIsReportedAndEnds) {
    Fixture f;
    std::vector<std::string> errors;
    f.rt.SetErrorHandler([&](std::string_view e) { errors.emplace_back(e); });
    f.w->StartCoroutine(f.w->Failing());
    f.rt.Frame(1.0 / 60);
    // The second frame shows that the failed routine is not resumed and reported again.
    f.rt.Frame(1.0 / 60);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Waiter routine threw: gone wrong");
}

TEST(Routine, StoppingItsOwnRoutinesFromInsideEndsItAtItsNextWait) {
    Fixture f;
    f.w->StartCoroutine(f.w->StopsItself());
    f.w->StartCoroutine(f.w->WaitThenMark(0.05));
    for (int i = 0; i < 10; ++i)
        f.rt.Frame(1.0 / 60);
    // The 0.05 s wait would end in frame 3, but it was stopped in frame 1 along with the caller,
    // so "after" is missing as well as "never".
    EXPECT_EQ(f.w->steps, (std::vector<std::string>{"before", "stopping"}));
}

}  // namespace
}  // namespace pw
