/*
 * Blends each sighting into the corners already held and takes the status from where the blended
 * corners lie, not from the raw sighting. Missed frames are counted by calls to Update, so it has
 * to run for each frame, with or without a sighting.
 */
#include "backends/ar/vision/card_steadier.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace pw::vision {

double ShareInView(const Corners& corners, cv::Size picture) {
    std::vector<cv::Point2f> quad(corners.begin(), corners.end());
    double area = std::abs(cv::contourArea(quad));
    if (area <= 0) return 0;
    std::vector<cv::Point2f> view{
        {0, 0},
        {static_cast<float>(picture.width), 0},
        {static_cast<float>(picture.width), static_cast<float>(picture.height)},
        {0, static_cast<float>(picture.height)}};
    std::vector<cv::Point2f> inside;
    float shared = cv::intersectConvexConvex(quad, view, inside, true);
    return std::clamp(shared / area, 0.0, 1.0);
}

void CardSteadier::Update(const std::optional<Corners>& seen, cv::Size picture) {
    if (!seen) {
        // With HOLD_FRAMES at 5, five misses in a row change nothing and the sixth gives NoPose.
        if (_status != TrackingStatus::NoPose && ++_missed > HOLD_FRAMES)
            _status = TrackingStatus::NoPose;
        return;
    }
    _missed = 0;
    if (_status == TrackingStatus::NoPose) {
        // Corners held before a loss are stale, so the first sighting is taken whole.
        _corners = *seen;
    } else {
        float moved = 0;
        for (int i = 0; i < 4; ++i)
            moved = std::max(moved, static_cast<float>(cv::norm((*seen)[i] - _corners[i])));
        // The corner that moved most sets one share for all four: a move of 4.75 px gives (4.75 -
        // 1.5) / 6.5 = 0.5, so each corner goes half way.
        float share = moved <= STILL_PX
                          ? 0.1f
                          : std::clamp((moved - STILL_PX) / (MOVE_PX - STILL_PX), 0.1f, 1.0f);
        for (int i = 0; i < 4; ++i)
            _corners[i] += ((*seen)[i] - _corners[i]) * share;
    }
    _status =
        ShareInView(_corners, picture) < 0.5 ? TrackingStatus::Limited : TrackingStatus::Tracked;
}

}  // namespace pw::vision
