#include "backends/ar/vision/card_watcher.h"

#include <algorithm>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

namespace pw::vision {

namespace {

// The frame is compared at this size: an 8 x 8 block of a 640 x 480 frame is one
// pixel, so a camera's grain (a few grey levels a pixel) averages out and a card
// moving in, or a hand, does not.
constexpr int THUMB_WIDTH = 80;
constexpr double STILL_MEAN = 1.5;  // grey levels, the mean change of the thumbnail
constexpr int STILL_MOST = 10;      // grey levels, the largest change of any of its pixels
// Points followed on a card, and the fewest that still make a homography.
constexpr int FOLLOW_POINTS = 80;
constexpr size_t MIN_FOLLOWED = 12;
constexpr double FOLLOW_PX = 2.0;  // RANSAC's distance for the follower's homography

// Corners to follow inside a card: the strongest, spread over it.
std::vector<cv::Point2f> PointsOn(const cv::Mat& grey, const Corners& corners) {
    cv::Mat mask = cv::Mat::zeros(grey.size(), CV_8U);
    std::vector<cv::Point> quad;
    for (const cv::Point2f& c : corners)
        quad.emplace_back(cvRound(c.x), cvRound(c.y));
    cv::fillConvexPoly(mask, quad, cv::Scalar(255));
    std::vector<cv::Point2f> points;
    cv::goodFeaturesToTrack(grey, points, FOLLOW_POINTS, 0.01, 8, mask, 5);
    return points;
}

}  // namespace

cv::Mat CardWatcher::Thumb(const cv::Mat& grey) {
    cv::Mat thumb;
    const int height = std::max(1, grey.rows * THUMB_WIDTH / std::max(1, grey.cols));
    cv::resize(grey, thumb, cv::Size(THUMB_WIDTH, height), 0, 0, cv::INTER_AREA);
    return thumb;
}

bool CardWatcher::Unchanged(const cv::Mat& thumb) const {
    if (!_looked || thumb.size() != _thumb.size()) return false;
    cv::Mat diff;
    cv::absdiff(thumb, _thumb, diff);
    double most = 0;
    cv::minMaxLoc(diff, nullptr, &most);
    return most <= STILL_MOST && cv::mean(diff)[0] <= STILL_MEAN;
}

bool CardWatcher::Follow(const cv::Mat& grey) {
    if (_followed.empty() || _previous.size() != grey.size()) return false;
    for (Followed& f : _followed) {
        if (f.points.size() < MIN_FOLLOWED) return false;
        std::vector<cv::Point2f> moved;
        std::vector<uchar> found;
        std::vector<float> error;
        cv::calcOpticalFlowPyrLK(_previous, grey, f.points, moved, found, error, cv::Size(21, 21),
                                 3);
        std::vector<cv::Point2f> from, to;
        for (size_t i = 0; i < moved.size(); ++i)
            if (found[i]) from.push_back(f.points[i]), to.push_back(moved[i]);
        if (from.size() < MIN_FOLLOWED) return false;
        std::vector<uchar> inlier;
        cv::Mat h = cv::findHomography(from, to, cv::RANSAC, FOLLOW_PX, inlier);
        if (h.empty() || cv::countNonZero(inlier) < static_cast<int>(MIN_FOLLOWED)) return false;
        std::vector<cv::Point2f> corners(f.sighting.corners.begin(), f.sighting.corners.end()),
            next;
        cv::perspectiveTransform(corners, next, h);
        Corners c{next[0], next[1], next[2], next[3]};
        if (!PlausibleSighting(c, grey.size())) return false;
        f.sighting.corners = c;
        f.points.clear();
        for (size_t i = 0; i < to.size(); ++i)
            if (inlier[i]) f.points.push_back(to[i]);
    }
    return true;
}

void CardWatcher::Search(const cv::Mat& grey) {
    _followed.clear();
    for (const Sighting& s : _recogniser.Recognise(grey))
        _followed.push_back({s, PointsOn(grey, s.corners)});
    _sinceSearch = 0;
}

CardWatcher::Seen CardWatcher::Watch(const cv::Mat& frame) {
    Seen seen;
    if (frame.empty()) {
        _followed.clear();
        return seen;
    }
    const cv::Mat grey = GreyOf(frame);
    const cv::Mat thumb = Thumb(grey);
    // Compared with the last frame looked at, not the last frame: a slow change adds up
    // until it counts, and a change seen while no search was due is still one when it is.
    if (Unchanged(thumb)) {
        seen.look = Look::Unchanged;
    } else {
        ++_sinceSearch;
        const int every = _followed.empty() ? SEARCH_EVERY : RESEARCH_EVERY;
        bool search = !_looked || _sinceSearch >= every;
        // A card the follower loses is searched for at once.
        if (!search && !_followed.empty()) search = !Follow(grey);
        if (search) Search(grey);
        if (search || !_followed.empty()) {
            seen.look = search ? Look::Searched : Look::Followed;
            _thumb = thumb;
            _previous = grey.clone();
            _looked = true;
        } else {
            seen.look = Look::Waited;
        }
    }
    for (const Followed& f : _followed)
        seen.sightings.push_back(f.sighting);
    return seen;
}

}  // namespace pw::vision
