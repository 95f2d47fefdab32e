/*
 * Makes test frames in up to three steps: a random background, a card's face projected into it,
 * and the blur, light and grain of a camera. PlaceCard and Degrade change the frame they are
 * given, so Degrade belongs after the card is laid, or the card would stay sharper and cleaner
 * than its surroundings. The corners PlaceCard returns are computed from the pose, not measured in
 * the picture, so they can serve as the truth to compare a detector with.
 */
#include "backends/ar/vision/synthetic_scene.h"

#include <cmath>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace pw::vision {

cv::Mat SyntheticBackground(std::uint64_t seed, cv::Size size) {
    // All draws come from this one generator, so adding, removing or reordering one changes the
    // rest of the picture for a given seed.
    cv::RNG rng(seed);
    // A grid of 8 by 6 random colours, enlarged with cubic interpolation, becomes the soft
    // shading.
    cv::Mat small(6, 8, CV_8UC3);
    rng.fill(small, cv::RNG::UNIFORM, 40, 220);
    cv::Mat frame;
    cv::resize(small, frame, size, 0, 0, cv::INTER_CUBIC);
    auto colour = [&rng] {
        return cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    };
    auto point = [&rng, size] {
        return cv::Point(rng.uniform(0, size.width), rng.uniform(0, size.height));
    };
    int shapes = rng.uniform(15, 60);
    for (int i = 0; i < shapes; ++i) {
        switch (rng.uniform(0, 4)) {
            case 0:
                cv::rectangle(frame, point(), point(), colour(),
                              rng.uniform(0, 2) ? cv::FILLED : 3);
                break;
            case 1:
                cv::ellipse(frame, point(), cv::Size(rng.uniform(5, 80), rng.uniform(5, 80)),
                            rng.uniform(0, 180), 0, 360, colour(), cv::FILLED, cv::LINE_AA);
                break;
            case 2:
                cv::line(frame, point(), point(), colour(), rng.uniform(1, 6), cv::LINE_AA);
                break;
            default: {
                // Bars like print on a page or a book's spine.
                cv::Point at = point();
                for (int k = 0; k < 12; ++k)
                    cv::rectangle(frame, at + cv::Point(k * 7, 0),
                                  at + cv::Point(k * 7 + rng.uniform(2, 6), rng.uniform(4, 12)),
                                  cv::Scalar::all(rng.uniform(0, 80)), cv::FILLED);
                break;
            }
        }
    }
    return frame;
}

Corners PlaceCard(cv::Mat& frame, const cv::Mat& face, const Placement& p) {
    // The card as a square in space, tilted about an axis in the picture's plane, seen
    // by a pinhole whose focal length is the frame's height (about 53 degrees high).
    double f = frame.rows;
    double side = p.scale * frame.rows;
    double z = f;  // at this distance the untilted card is `side` pixels wide
    double rot = p.rotationDeg * CV_PI / 180, tilt = p.tiltDeg * CV_PI / 180;
    double axis = p.tiltAxisDeg * CV_PI / 180;
    cv::Vec3d u(std::cos(axis), std::sin(axis), 0);
    // Rodrigues reads the vector's direction as the axis and its length as the angle in radians,
    // so `u` has to be of unit length.
    cv::Matx33d tiltM;
    cv::Rodrigues(u * tilt, tiltM);
    cv::Point2d centre(p.centre.x * frame.cols, p.centre.y * frame.rows);
    const double corner[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    Corners out;
    for (int i = 0; i < 4; ++i) {
        double x = corner[i][0] * side, y = corner[i][1] * side;
        cv::Vec3d q(x * std::cos(rot) - y * std::sin(rot), x * std::sin(rot) + y * std::cos(rot),
                    0);
        q = tiltM * q;
        // Dividing by depth gives the perspective. With f = 480, side = 240 and a 60 degree tilt
        // about the horizontal axis, the top edge comes to depth 376 and is 306 px wide, the
        // bottom edge goes to 584 and is 197 px. Depth stays positive at any tilt while the scale
        // is below about 1.41, where half the diagonal reaches f.
        double depth = z + q[2];
        out[i] = cv::Point2f(static_cast<float>(centre.x + f * q[0] / depth),
                             static_cast<float>(centre.y + f * q[1] / depth));
    }
    float s = static_cast<float>(face.cols);
    std::vector<cv::Point2f> from{{0, 0}, {s, 0}, {s, s}, {0, s}};
    std::vector<cv::Point2f> to(out.begin(), out.end());
    cv::Mat h = cv::getPerspectiveTransform(from, to);
    cv::Mat source = face;
    // Shrinking a face by more than about twice aliases it; pre-shrink as a lens would.
    double shrink = side / face.cols;
    if (shrink < 0.5) {
        // A 1000 px face shown at 240 px is first reduced to 360, which leaves the warp a mild
        // reduction of 1.5.
        cv::resize(face, source, cv::Size(), shrink * 1.5, shrink * 1.5, cv::INTER_AREA);
        float k = static_cast<float>(source.cols) / s;
        // `h` expects pixels of the full face, so pixels of the reduced one are scaled up first;
        // the rightmost matrix applies first.
        cv::Mat scaleBack = (cv::Mat_<double>(3, 3) << 1 / k, 0, 0, 0, 1 / k, 0, 0, 0, 1);
        h = h * scaleBack;
    }
    // The transparent border keeps the background wherever the card does not fall. Face and frame
    // must share a type, or the warp would allocate a new frame and lose the background.
    cv::warpPerspective(source, frame, h, frame.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
    return out;
}

// Blur comes first and grain last, as in a camera, so the grain is neither smoothed nor scaled by
// the gain. A clip needs a new seed for each frame, or its grain stands still.
void Degrade(cv::Mat& frame, const Degradation& d, std::uint64_t seed) {
    if (d.blurSigma > 0) cv::GaussianBlur(frame, frame, cv::Size(), d.blurSigma);
    frame.convertTo(frame, -1, d.gain, d.bias);
    if (d.noiseSigma > 0) {
        // Signed 16-bit values keep the negative half of the noise; the sum is clipped to 0 to 255
        // only on the way back.
        cv::Mat noise(frame.size(), CV_16SC3);
        cv::RNG rng(seed);
        rng.fill(noise, cv::RNG::NORMAL, 0, d.noiseSigma);
        cv::Mat wide;
        frame.convertTo(wide, CV_16SC3);
        wide += noise;
        wide.convertTo(frame, CV_8UC3);
    }
}

}  // namespace pw::vision
