/*
 * Checks how seldom the watcher searches a whole frame, and that its sightings stay accurate all
 * the same. Each frame is built afresh from one fixed background, an optional card and its own
 * noise. The frames go in order to one watcher, which keeps state between them, and its answer
 * carries both the sightings and how the frame was looked at.
 */
#include "backends/ar/vision/card_watcher.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "backends/ar/vision/card_face.h"
#include "backends/ar/vision/synthetic_scene.h"

namespace pw::vision {
namespace {

using Look = CardWatcher::Look;

std::vector<CardReference> TwoCards() {
    auto letter = [](const char* text) {
        cv::Mat picture(120, 120, CV_8UC3, cv::Scalar(255, 255, 255));
        cv::putText(picture, text, {8, 92}, cv::FONT_HERSHEY_SIMPLEX, 2.6, cv::Scalar(30, 30, 200),
                    7);
        return picture;
    };
    return {{"CardA", RenderCardFace("CardA", letter("Aa"), 500)},
            {"CardB", RenderCardFace("CardB", letter("Bb"), 500)}};
}

double CornerError(const Corners& a, const Corners& b) {
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, cv::norm(a[i] - b[i]));
    return worst;
}

// A frame of the desk with card A at `centre` (or none), and a webcam's grain of its own.
cv::Mat Frame(const cv::Mat& face, std::optional<cv::Point2d> centre, int grain,
              Corners* truth = nullptr) {
    // The seed is fixed, so between two frames only the card's place and the noise differ.
    cv::Mat frame = SyntheticBackground(4, {640, 480});
    if (centre) {
        Corners c = PlaceCard(frame, face,
                              {.scale = 0.55, .rotationDeg = 12, .tiltDeg = 15, .centre = *centre});
        if (truth) *truth = c;
    }
    Degrade(frame, {0.6, 2.5, 1, 0}, 100 + grain);
    return frame;
}

TEST(CardWatcher, ACardLyingStillIsLookedAtOnceWhateverTheGrain) {
    std::vector<CardReference> cards = TwoCards();
    CardRecogniser recogniser(cards);
    CardWatcher watcher(recogniser);
    Corners truth;
    CardWatcher::Seen first = watcher.Watch(Frame(cards[0].face, {{0.5, 0.5}}, 0, &truth));
    EXPECT_EQ(first.look, Look::Searched);
    ASSERT_EQ(first.sightings.size(), 1u);
    EXPECT_LT(CornerError(first.sightings[0].corners, truth), 3);
    for (int i = 1; i <= 40; ++i) {
        CardWatcher::Seen seen = watcher.Watch(Frame(cards[0].face, {{0.5, 0.5}}, i));
        EXPECT_EQ(seen.look, Look::Unchanged) << "frame " << i;
        ASSERT_EQ(seen.sightings.size(), 1u);
        // The corners must be equal, not just near: an unchanged frame hands back the first ones,
        // so a still card doesn't tremble with the noise.
        EXPECT_EQ(seen.sightings[0].corners, first.sightings[0].corners);
    }
}

TEST(CardWatcher, AMovingCardIsFollowedBetweenSearchesAndFoundWhenItComesAndGoes) {
    std::vector<CardReference> cards = TwoCards();
    CardRecogniser recogniser(cards);
    CardWatcher watcher(recogniser);
    // The empty desk, then card A coming in from the right 6 px a frame, then gone.
    int frame = 0, searches = 0, foundAt = -1, lostAt = -1, goes = 1 << 30;
    auto watch = [&](std::optional<cv::Point2d> centre) {
        Corners truth;
        CardWatcher::Seen seen = watcher.Watch(Frame(cards[0].face, centre, frame, &truth));
        searches += seen.look == Look::Searched;
        if (centre && !seen.sightings.empty()) {
            if (foundAt < 0) foundAt = frame;
            EXPECT_EQ(seen.sightings[0].card, 0);
            EXPECT_LT(CornerError(seen.sightings[0].corners, truth), 3) << "frame " << frame;
        }
        if (frame >= goes && seen.sightings.empty() && lostAt < 0) lostAt = frame;
        ++frame;
        return seen;
    };
    watch(std::nullopt);
    const int comes = frame;
    // Six pixels a frame in a picture 640 wide: the centre goes from 0.62 to 0.62 - 44 * 6 / 640 =
    // 0.2075.
    for (int i = 0; i < 45; ++i)
        watch(cv::Point2d{0.62 - i * 6.0 / 640, 0.5});
    // Read before the card goes, so that searches of the empty desk afterwards don't count.
    const int searchesWhileShown = searches;
    goes = frame;
    for (int i = 0; i < 4; ++i)
        watch(std::nullopt);
    // Found within a search's wait, followed in every frame after it, and the whole frame
    // searched only now and then meanwhile; lost in the frame it went.
    EXPECT_GE(foundAt, comes);
    EXPECT_LT(foundAt, comes + CardWatcher::SEARCH_EVERY);
    // Allows one search for the empty desk, SEARCH_EVERY more until the card is found, then one
    // for each RESEARCH_EVERY of the 45 frames.
    EXPECT_LE(searchesWhileShown, 1 + CardWatcher::SEARCH_EVERY + 45 / CardWatcher::RESEARCH_EVERY);
    EXPECT_EQ(lostAt, goes);
}

}  // namespace
}  // namespace pw::vision
