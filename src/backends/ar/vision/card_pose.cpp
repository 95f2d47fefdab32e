#include "backends/ar/vision/card_pose.h"

#include <cmath>
#include <opencv2/calib3d.hpp>

namespace pw::vision {

namespace {

cv::Matx33d Intrinsics(cv::Size picture, float verticalFovDegrees, float viewAspect) {
    // A picture wider than the screen shows its full height; a narrower one is cropped
    // top and bottom, and the screen's height spans only the rows it shows.
    double shown = picture.height;
    if (viewAspect > 0) shown = std::min<double>(picture.height, picture.width / viewAspect);
    double f = shown / 2.0 / std::tan(verticalFovDegrees * CV_PI / 360.0);
    return {f, 0, picture.width / 2.0, 0, f, picture.height / 2.0, 0, 0, 1};
}

// The card's corners in a right-handed frame for OpenCV (x right, y down the print, z
// into it); the engine's card frame is this one with y turned up.
std::vector<cv::Point3d> CardCorners() {
    double h = CARD_SIZE / 2.0;
    return {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
}

Quaternion FromMatrix(const cv::Matx33d& m) {
    // The usual conversion, by the largest of the four squares for accuracy.
    double trace = m(0, 0) + m(1, 1) + m(2, 2);
    double x, y, z, w;
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2;
        w = s / 4;
        x = (m(2, 1) - m(1, 2)) / s;
        y = (m(0, 2) - m(2, 0)) / s;
        z = (m(1, 0) - m(0, 1)) / s;
    } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
        double s = std::sqrt(1.0 + m(0, 0) - m(1, 1) - m(2, 2)) * 2;
        w = (m(2, 1) - m(1, 2)) / s;
        x = s / 4;
        y = (m(0, 1) + m(1, 0)) / s;
        z = (m(0, 2) + m(2, 0)) / s;
    } else if (m(1, 1) > m(2, 2)) {
        double s = std::sqrt(1.0 + m(1, 1) - m(0, 0) - m(2, 2)) * 2;
        w = (m(0, 2) - m(2, 0)) / s;
        x = (m(0, 1) + m(1, 0)) / s;
        y = s / 4;
        z = (m(1, 2) + m(2, 1)) / s;
    } else {
        double s = std::sqrt(1.0 + m(2, 2) - m(0, 0) - m(1, 1)) * 2;
        w = (m(1, 0) - m(0, 1)) / s;
        x = (m(0, 2) + m(2, 0)) / s;
        y = (m(1, 2) + m(2, 1)) / s;
        z = s / 4;
    }
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
            static_cast<float>(w)};
}

const cv::Matx33d FLIP_Y{1, 0, 0, 0, -1, 0, 0, 0, 1};

}  // namespace

std::optional<TargetPose> PoseFromCorners(const Corners& corners, cv::Size picture,
                                          float verticalFovDegrees, float viewAspect) {
    std::vector<cv::Point2d> image(corners.begin(), corners.end());
    cv::Vec3d rvec, tvec;
    bool solved = false;
    try {
        solved =
            cv::solvePnP(CardCorners(), image, Intrinsics(picture, verticalFovDegrees, viewAspect),
                         cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE);
    } catch (const cv::Exception&) {
        return std::nullopt;
    }
    if (!solved || tvec[2] <= 0 || !std::isfinite(tvec[2])) return std::nullopt;
    cv::Matx33d r;
    cv::Rodrigues(rvec, r);
    // Both frames turned y up: the same rotation seen from the engine's side.
    cv::Matx33d engine = FLIP_Y * r * FLIP_Y;
    TargetPose pose;
    pose.position = {static_cast<float>(tvec[0]), static_cast<float>(-tvec[1]),
                     static_cast<float>(tvec[2])};
    pose.rotation = FromMatrix(engine);
    return pose;
}

Corners CornersFromPose(const TargetPose& pose, cv::Size picture, float verticalFovDegrees,
                        float viewAspect) {
    cv::Matx33d k = Intrinsics(picture, verticalFovDegrees, viewAspect);
    Corners out;
    float h = CARD_SIZE / 2;
    // Engine-frame corners: top left first, clockwise as seen on the print.
    Vector3 local[] = {{-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}};
    for (int i = 0; i < 4; ++i) {
        Vector3 p = pose.rotation.Rotate(local[i]) + pose.position;
        cv::Vec3d q = k * cv::Vec3d(p.x, -p.y, p.z);
        out[i] = {static_cast<float>(q[0] / q[2]), static_cast<float>(q[1] / q[2])};
    }
    return out;
}

}  // namespace pw::vision
