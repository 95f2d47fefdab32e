/*
 * Tests the way from a camera picture to a tracked card on made-up scenes whose right answer is
 * known. Drawn card faces are laid into a synthetic background and degraded, and the corners
 * PlaceCard returns are the truth that sightings are measured against. Turning corners into a pose
 * and into a steady tracking status is tested on hand-written numbers, without pictures. One test
 * joins recogniser and steadier, passing a miss on as an empty optional.
 */
#include <gtest/gtest.h>

#include <memory>
#include <opencv2/imgproc.hpp>

#include "backends/ar/vision/card_face.h"
#include "backends/ar/vision/card_pose.h"
#include "backends/ar/vision/card_recogniser.h"
#include "backends/ar/vision/card_steadier.h"
#include "backends/ar/vision/synthetic_scene.h"

namespace pw::vision {
namespace {

cv::Mat Letter(const char* text) {
    cv::Mat picture(120, 120, CV_8UC3, cv::Scalar(255, 255, 255));
    cv::putText(picture, text, {8, 92}, cv::FONT_HERSHEY_SIMPLEX, 2.6, cv::Scalar(30, 30, 200), 7);
    return picture;
}

// The order matters: the tests take a card's position in this list as its number, so card 0 is
// CardA.
std::vector<CardReference> ThreeCards() {
    return {{"CardA", RenderCardFace("CardA", Letter("Aa"), 500)},
            {"CardB", RenderCardFace("CardB", Letter("Bb"), 500)},
            {"CardC", RenderCardFace("CardC", Letter("Cc"), 500)}};
}

double CornerError(const Corners& a, const Corners& b) {
    double worst = 0;
    // Corners are compared index by index, so a card found in the right place but given a quarter
    // turn fails as well. One corner off by (3, 4) gives 5 even when the other three match.
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, cv::norm(a[i] - b[i]));
    return worst;
}

TEST(CardRecogniser, FindsEachCardLaidIntoABackgroundWithItsNameAndCorners) {
    std::vector<CardReference> cards = ThreeCards();
    CardRecogniser recogniser(cards);
    struct Case {
        int card;
        Placement placement;
        Degradation light;
    } cases[] = {
        {0, {.scale = 0.7, .rotationDeg = 15}, {}},
        {1,
         {.scale = 0.45,
          .rotationDeg = -120,
          .tiltDeg = 40,
          .tiltAxisDeg = 30,
          .centre = {0.4, 0.55}},
         {.blurSigma = 0.8, .noiseSigma = 4, .gain = 0.7, .bias = 10}},
        {2,
         {.scale = 0.35, .rotationDeg = 200, .tiltDeg = 25, .centre = {0.6, 0.4}},
         {.noiseSigma = 3, .gain = 1.2}},
    };
    for (const Case& c : cases) {
        cv::Mat frame = SyntheticBackground(c.card + 7, {640, 480});
        // The truth is taken before Degrade runs, so blur, noise and gain fall on card and
        // background alike.
        Corners truth = PlaceCard(frame, cards[c.card].face, c.placement);
        Degrade(frame, c.light, 3);
        std::vector<Sighting> seen = recogniser.Recognise(frame);
        ASSERT_EQ(seen.size(), 1u) << cards[c.card].name;
        EXPECT_EQ(recogniser.name(seen[0].card), cards[c.card].name);
        EXPECT_LT(CornerError(seen[0].corners, truth), 3.0) << cards[c.card].name;
    }
}

TEST(CardRecogniser, SeesNothingInFramesWithoutACard) {
    CardRecogniser recogniser(ThreeCards());
    for (std::uint64_t seed = 100; seed < 106; ++seed)
        EXPECT_TRUE(recogniser.Recognise(SyntheticBackground(seed, {640, 480})).empty()) << seed;
    EXPECT_TRUE(recogniser.Recognise(cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(128))).empty());
    EXPECT_TRUE(recogniser.Recognise(cv::Mat()).empty());
}

// Pictures a side of one pixel thin, as a broken camera or pack file gives them: nothing
// is found and nothing throws.
TEST(CardRecogniser, PicturesOfOddSizesAreLearntAndSearchedWithoutFault) {
    const cv::Size sizes[] = {{1, 1}, {320, 1}, {1, 5000}, {5000, 1}, {3, 7}, {40, 40}};
    for (cv::Size size : sizes) {
        cv::Mat odd(size, CV_8UC3, cv::Scalar(20, 90, 200));
        cv::Mat face;
        ASSERT_NO_THROW(face = RenderCardFace("CardA", odd, 500)) << size;
        EXPECT_EQ(face.size(), cv::Size(500, 500));
        std::vector<CardReference> cards = ThreeCards();
        cards.push_back({"Odd", odd});
        std::unique_ptr<CardRecogniser> recogniser;
        ASSERT_NO_THROW(recogniser = std::make_unique<CardRecogniser>(cards)) << size;
        // Four references go in and three are counted: the one-coloured odd picture is left out,
        // while the real cards stay.
        EXPECT_EQ(recogniser->cardCount(), 3) << size;
        EXPECT_TRUE(recogniser->Recognise(odd).empty()) << size;
        cv::Mat grey(size, CV_8UC1, cv::Scalar(128));
        EXPECT_TRUE(recogniser->Recognise(grey).empty()) << size;
    }
}

TEST(CardRecogniser, LosesACardOnceItLeavesTheFrame) {
    std::vector<CardReference> cards = ThreeCards();
    CardRecogniser recogniser(cards);
    CardSteadier steadier;
    cv::Mat frame = SyntheticBackground(1, {640, 480});
    PlaceCard(frame, cards[0].face, {.scale = 0.6});
    auto sightingOf = [&](const cv::Mat& f) -> std::optional<Corners> {
        for (const Sighting& s : recogniser.Recognise(f))
            if (s.card == 0) return s.corners;
        return std::nullopt;
    };
    steadier.Update(sightingOf(frame), frame.size());
    EXPECT_EQ(steadier.status(), TrackingStatus::Tracked);
    // The same seed as before, so only the card is gone from the scene. The loop then gives
    // HOLD_FRAMES + 1 misses, one more than the steadier bridges.
    cv::Mat empty = SyntheticBackground(1, {640, 480});
    for (int i = 0; i <= CardSteadier::HOLD_FRAMES; ++i)
        steadier.Update(sightingOf(empty), empty.size());
    EXPECT_EQ(steadier.status(), TrackingStatus::NoPose);
}

TEST(CardPose, CornersOfAPoseGiveThePoseBack) {
    const TargetPose poses[] = {
        {{0, 0, 1}, Quaternion::Identity()},
        {{0.2f, -0.1f, 1.4f}, Quaternion::Euler({-35, 20, 10})},
        {{-0.3f, 0.15f, 2}, Quaternion::Euler({50, -10, 170})},
    };
    for (const TargetPose& pose : poses) {
        Corners corners = CornersFromPose(pose, {640, 480}, 60);
        std::optional<TargetPose> back = PoseFromCorners(corners, {640, 480}, 60);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->position.x, pose.position.x, 1e-3);
        EXPECT_NEAR(back->position.y, pose.position.y, 1e-3);
        EXPECT_NEAR(back->position.z, pose.position.z, 1e-3);
        // Same rotation: q and -q alike.
        float dot = back->rotation.x * pose.rotation.x + back->rotation.y * pose.rotation.y +
                    back->rotation.z * pose.rotation.z + back->rotation.w * pose.rotation.w;
        // For unit quaternions the dot is the cosine of half the angle between the two rotations,
        // so a size of 1 means no turn between them.
        EXPECT_NEAR(std::abs(dot), 1, 1e-4);
    }
}

TEST(CardPose, AFacingCardInTheMiddleLiesStraightAhead) {
    // A card facing the camera, upright, half the picture's height: 0.5 wide at the
    // distance where a 60-degree view is 1 high.
    Corners corners{cv::Point2f(200, 120), {440, 120}, {440, 360}, {200, 360}};
    std::optional<TargetPose> pose = PoseFromCorners(corners, {640, 480}, 60);
    ASSERT_TRUE(pose);
    EXPECT_NEAR(pose->position.x, 0, 1e-4);
    EXPECT_NEAR(pose->position.y, 0, 1e-4);
    // The view is 2 * z * tan(30 degrees) high, which is 1 at z = 0.866. The card fills 240 of the
    // 480 pixels there, so its side is 0.5.
    EXPECT_NEAR(pose->position.z, 0.5 / std::tan(30 * CV_PI / 180), 1e-3);
    Vector3 up = pose->rotation.Rotate({0, 1, 0});
    // Pixel y runs down while the pose's y runs up, so an upright card must keep its own y axis
    // pointing up; one read upside down would give -1.
    EXPECT_NEAR(up.y, 1, 1e-4);
}

TEST(CardSteadier, TrembleIsDampedMovesAreFollowedAndHalfOutIsLimited) {
    cv::Size picture{640, 480};
    auto square = [](float x, float y, float side) {
        return Corners{cv::Point2f(x, y), {x + side, y}, {x + side, y + side}, {x, y + side}};
    };
    CardSteadier steadier;
    steadier.Update(square(100, 100, 200), picture);
    for (int i = 0; i < 10; ++i)
        steadier.Update(square(100 + (i % 2 ? 1.0f : -1.0f), 100, 200), picture);
    // The corner swings between 99 and 101 and the last update says 101, so passing sightings
    // straight through would be off by 1 and fail.
    EXPECT_NEAR(steadier.corners()[0].x, 100, 0.3);

    steadier.Update(square(160, 100, 200), picture);
    // A jump of 60 pixels is taken over in full at once; smoothing it like the tremble would leave
    // the corners behind the card.
    EXPECT_FLOAT_EQ(steadier.corners()[0].x, 160);
    EXPECT_EQ(steadier.status(), TrackingStatus::Tracked);

    steadier.Update(square(560, 100, 200), picture);  // 120 of 200 px out of view
    EXPECT_EQ(steadier.status(), TrackingStatus::Limited);

    for (int i = 0; i < CardSteadier::HOLD_FRAMES; ++i)
        steadier.Update(std::nullopt, picture);
    EXPECT_EQ(steadier.status(), TrackingStatus::Limited);  // held through a short miss
    // The miss after HOLD_FRAMES ends the hold. Until then the last status stays, which is Limited
    // here and not Tracked, because the card was partly out of view when last seen.
    steadier.Update(std::nullopt, picture);
    EXPECT_EQ(steadier.status(), TrackingStatus::NoPose);
}

}  // namespace
}  // namespace pw::vision
