#include "backends/ar/vision/card_recogniser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace pw::vision {

namespace {

constexpr float RATIO = 0.8f;    // nearest must beat the second by this much
constexpr int MIN_MATCHES = 12;  // before a homography is tried
constexpr int MIN_INLIERS = 12;  // for a card to count as seen
constexpr double RANSAC_PX = 3.0;
// The second look: patches of the face (PATCH pixels each side of their centre) sought
// within SEARCH pixels of where the first homography puts them.
constexpr int PATCH = 7;
constexpr int SEARCH = 4;
constexpr int PATCHES = 60;
constexpr size_t MIN_PATCHES = 12;
// A picture narrower than this on either side holds no card we could find, and the
// feature pyramid would shrink it to nothing (OpenCV then throws).
constexpr int MIN_SIDE = 2 * PATCH + 2 * SEARCH + 16;

struct Nearest {
    int best = -1;
    int first = 1 << 30, second = 1 << 30;  // the two smallest distances
};

// Every frame feature against every card feature by Hamming distance. Written out rather
// than OpenCV's matcher: with the processor's popcount (picked at load time where there
// is one) it is several times faster at these sizes, and the whole budget of a frame
// is a few milliseconds.
__attribute__((target_clones("popcnt", "default"))) void MatchNearestTwo(
    const cv::Mat& query, const cv::Mat& train, std::vector<Nearest>& out) {
    out.assign(query.rows, Nearest{});
    for (int i = 0; i < query.rows; ++i) {
        std::uint64_t a[4];
        std::memcpy(a, query.ptr(i), sizeof a);
        Nearest n;
        for (int j = 0; j < train.rows; ++j) {
            std::uint64_t b[4];
            std::memcpy(b, train.ptr(j), sizeof b);
            int d = __builtin_popcountll(a[0] ^ b[0]) + __builtin_popcountll(a[1] ^ b[1]) +
                    __builtin_popcountll(a[2] ^ b[2]) + __builtin_popcountll(a[3] ^ b[3]);
            if (d < n.second) {
                if (d < n.first) {
                    n.second = n.first;
                    n.first = d;
                    n.best = j;
                } else {
                    n.second = d;
                }
            }
        }
        out[i] = n;
    }
}

// The patches the second look compares: the strongest features, no two closer than a
// patch, away from the face's edge.
std::vector<cv::Point2f> PatchCentres(const std::vector<cv::KeyPoint>& keys, int side) {
    std::vector<cv::KeyPoint> sorted = keys;
    std::sort(sorted.begin(), sorted.end(),
              [](const cv::KeyPoint& a, const cv::KeyPoint& b) { return a.response > b.response; });
    std::vector<cv::Point2f> centres;
    float margin = PATCH + SEARCH + 1;
    for (const cv::KeyPoint& k : sorted) {
        if (k.pt.x < margin || k.pt.y < margin || k.pt.x > side - margin || k.pt.y > side - margin)
            continue;
        bool apart = std::all_of(centres.begin(), centres.end(), [&](cv::Point2f c) {
            return std::abs(c.x - k.pt.x) > 2 * PATCH || std::abs(c.y - k.pt.y) > 2 * PATCH;
        });
        if (apart) centres.push_back(k.pt);
        if (centres.size() >= static_cast<size_t>(PATCHES)) break;
    }
    return centres;
}

}  // namespace

cv::Mat GreyOf(const cv::Mat& image) {
    if (image.channels() == 1) return image;
    cv::Mat grey;
    cv::cvtColor(image, grey, image.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    return grey;
}

bool PlausibleSighting(const Corners& c, cv::Size frame) {
    double area = 0;
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        cv::Point2f a = c[i], b = c[(i + 1) % 4], d = c[(i + 2) % 4];
        double cross = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
        area += a.x * b.y - b.x * a.y;
    }
    area = std::abs(area) / 2;
    double frameArea = static_cast<double>(frame.width) * frame.height;
    // Smaller than this share of the frame is a chance match.
    if (area < 0.004 * frameArea || area > 4 * frameArea) return false;
    double shortest = 1e30, longest = 0;
    for (int i = 0; i < 4; ++i) {
        double len = cv::norm(c[(i + 1) % 4] - c[i]);
        shortest = std::min(shortest, len);
        longest = std::max(longest, len);
    }
    return shortest * 5 > longest;
}

CardRecogniser::CardRecogniser(const std::vector<CardReference>& cards)
    : _frameOrb(cv::ORB::create(900, 1.25f, 6, 21, 0, 2, cv::ORB::HARRIS_SCORE, 21, 12)) {
    // The faces are learnt over more levels than frames are searched, so a card a third
    // of the frame high still meets its own features at some level.
    cv::Ptr<cv::ORB> orb = cv::ORB::create(500, 1.25f, 8, 21, 0, 2, cv::ORB::HARRIS_SCORE, 21, 12);
    for (const CardReference& card : cards) {
        cv::Mat grey = GreyOf(card.face);
        if (grey.empty() || std::min(grey.cols, grey.rows) < MIN_SIDE) continue;
        double k = static_cast<double>(REFERENCE_SIDE) / std::max(grey.cols, grey.rows);
        cv::Mat learnt;
        cv::resize(grey, learnt, cv::Size(), k, k, k < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
        std::vector<cv::KeyPoint> keys;
        cv::Mat descriptors;
        orb->detectAndCompute(learnt, cv::noArray(), keys, descriptors);
        if (keys.empty()) continue;
        int index = static_cast<int>(_names.size());
        _names.push_back(card.name);
        _sides.push_back(static_cast<float>(learnt.cols));
        _faces.push_back(learnt);
        _patchCentres.push_back(PatchCentres(keys, learnt.cols));
        for (const cv::KeyPoint& key : keys) {
            _trainPoints.push_back(key.pt);
            _trainCard.push_back(index);
        }
        _trainDescriptors.push_back(descriptors);
    }
}

std::vector<Sighting> CardRecogniser::Recognise(const cv::Mat& frame) {
    std::vector<Sighting> seen;
    if (_names.empty() || frame.empty() || std::min(frame.cols, frame.rows) < MIN_SIDE) return seen;
    cv::Mat grey = GreyOf(frame);
    std::vector<cv::KeyPoint> keys;
    cv::Mat descriptors;
    _frameOrb->detectAndCompute(grey, cv::noArray(), keys, descriptors);
    if (keys.size() < static_cast<size_t>(MIN_MATCHES)) return seen;

    std::vector<Nearest> nearest;
    MatchNearestTwo(descriptors, _trainDescriptors, nearest);
    std::vector<std::vector<cv::Point2f>> from(_names.size()), to(_names.size());
    for (size_t i = 0; i < nearest.size(); ++i) {
        const Nearest& m = nearest[i];
        if (m.best < 0 || m.first >= RATIO * m.second) continue;
        int card = _trainCard[m.best];
        from[card].push_back(_trainPoints[m.best]);
        to[card].push_back(keys[i].pt);
    }
    for (int card = 0; card < cardCount(); ++card) {
        if (from[card].size() < static_cast<size_t>(MIN_MATCHES)) continue;
        std::vector<uchar> mask;
        cv::Mat h =
            cv::findHomography(from[card], to[card], cv::RANSAC, RANSAC_PX, mask, 2000, 0.995);
        if (h.empty()) continue;
        int inliers = cv::countNonZero(mask);
        if (inliers < MIN_INLIERS) continue;
        h = Refine(card, grey, h);
        if (h.empty()) continue;
        float side = _sides[card];
        std::vector<cv::Point2f> square{{0, 0}, {side, 0}, {side, side}, {0, side}}, quad;
        cv::perspectiveTransform(square, quad, h);
        Sighting s{card, {quad[0], quad[1], quad[2], quad[3]}, inliers};
        if (PlausibleSighting(s.corners, grey.size())) seen.push_back(s);
    }
    return seen;
}

}  // namespace pw::vision

namespace pw::vision {

cv::Mat CardRecogniser::Refine(int card, const cv::Mat& grey, const cv::Mat& h) const {
    // The frame seen through the first homography, in the learnt face's pixels: the
    // card lies there within a few pixels of the face. Each patch of the face, found
    // there by normalised correlation to a tenth of a pixel, gives a correspondence far
    // more exact than a feature's place on its pyramid level.
    const cv::Mat& face = _faces[card];
    cv::Mat seen;
    cv::warpPerspective(grey, seen, h, face.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                        cv::BORDER_CONSTANT, cv::Scalar(0));
    std::vector<cv::Point2f> from, to;
    cv::Mat score;
    for (cv::Point2f c : _patchCentres[card]) {
        cv::Rect patch(cvRound(c.x) - PATCH, cvRound(c.y) - PATCH, 2 * PATCH + 1, 2 * PATCH + 1);
        cv::Rect area = patch + cv::Point(-SEARCH, -SEARCH) + cv::Size(2 * SEARCH, 2 * SEARCH);
        cv::matchTemplate(seen(area), face(patch), score, cv::TM_CCOEFF_NORMED);
        double best;
        cv::Point at;
        cv::minMaxLoc(score, nullptr, &best, nullptr, &at);
        if (best < 0.7 || at.x == 0 || at.y == 0 || at.x == score.cols - 1 ||
            at.y == score.rows - 1)
            continue;  // no clear peak inside the search
        // The peak to a fraction of a pixel: a parabola through it and its neighbours.
        auto offset = [](float left, float mid, float right) {
            float d = left - 2 * mid + right;
            return d < 0 ? 0.5f * (left - right) / d : 0.0f;
        };
        float dx = offset(score.at<float>(at.y, at.x - 1), score.at<float>(at.y, at.x),
                          score.at<float>(at.y, at.x + 1));
        float dy = offset(score.at<float>(at.y - 1, at.x), score.at<float>(at.y, at.x),
                          score.at<float>(at.y + 1, at.x));
        from.push_back({static_cast<float>(cvRound(c.x)), static_cast<float>(cvRound(c.y))});
        to.push_back({cvRound(c.x) + at.x - SEARCH + dx, cvRound(c.y) + at.y - SEARCH + dy});
    }
    // A true sighting shows most of the face where the homography puts it; a chance fit
    // of a few features (a small, blurred card) shows almost none of it.
    if (from.size() < MIN_PATCHES) return {};
    cv::Mat residual = cv::findHomography(from, to, cv::RANSAC, 1.0);
    if (residual.empty()) return h;
    return h * residual;
}

}  // namespace pw::vision
