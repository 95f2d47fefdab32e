#include "backends/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(FramePacer, HoldsTheTargetRateAndAsksWhileItWaits) {
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(200), 0);  // nothing has passed before the first frame
    int idles = 0;
    const auto start = FramePacer::Clock::now();
    double total = 0;
    for (int i = 0; i < 10; ++i) {
        pacer.WaitForNextFrame([&] {
            ++idles;
            return false;
        });
        const double dt = pacer.BeginFrame(200);
        EXPECT_LE(dt, FramePacer::MAX_STEP);
        total += dt;
    }
    const double elapsed = std::chrono::duration<double>(FramePacer::Clock::now() - start).count();
    // Ten periods of 5 ms at least, and frame times that are the clock's (never more
    // than what passed).
    EXPECT_GE(elapsed, 0.045);
    EXPECT_GE(total, 0.045);
    EXPECT_LE(total, elapsed + 0.001);
    EXPECT_GT(idles, 0);
}

// The first frame is a screen's opaque fade; the second, the first with the screen
// under it, does not wait a period for it.
TEST(FramePacer, TheSecondFrameFollowsTheFirstAtOnce) {
    FramePacer pacer;
    pacer.BeginFrame(1);
    int asked = 0;
    pacer.WaitForNextFrame([&] {
        ++asked;
        return false;
    });
    EXPECT_EQ(asked, 0);
    EXPECT_LT(pacer.BeginFrame(1), 0.5);
    // From there on, the rate: the third frame is due a second after the first.
    pacer.WaitForNextFrame([&] {
        ++asked;
        return true;
    });
    EXPECT_EQ(asked, 1);
}

TEST(FramePacer, APressWaitingBeginsTheFrameAtOnce) {
    FramePacer pacer;
    pacer.BeginFrame(1);
    pacer.WaitForNextFrame(nullptr);
    pacer.BeginFrame(1);  // the next frame is due in a second
    int asked = 0;
    pacer.WaitForNextFrame([&] {
        ++asked;
        return true;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_LT(pacer.BeginFrame(1), 0.5);
}

// Driven, the clock plays no part: the step every frame after the first, and no wait
// (one at 1 frame a second would ask while it waits).
TEST(FramePacer, ADrivenPacerGivesEachFrameTheStepAndNeverWaits) {
    FramePacer pacer;
    pacer.Drive(0.25);
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(1), 0);
    int asked = 0;
    for (int i = 0; i < 3; ++i) {
        pacer.WaitForNextFrame([&] {
            ++asked;
            return false;
        });
        EXPECT_DOUBLE_EQ(pacer.BeginFrame(1), 0.25);
    }
    EXPECT_EQ(asked, 0);
}

TEST(FramePacer, WithNoRateSetItPacesAtSixty) {
    EXPECT_DOUBLE_EQ(FramePacer::Period(-1), 1.0 / 60);
    EXPECT_DOUBLE_EQ(FramePacer::Period(0), 1.0 / 60);
}

}  // namespace
}  // namespace pw
