#include "backends/ar/vision/card_face.h"

#include <algorithm>
#include <cstdint>
#include <opencv2/imgproc.hpp>

namespace pw::vision {

namespace {

// Inner edge of the frame, as a share of the side.
constexpr double FRAME = 0.19;

// A small generator of our own: its sequence is fixed everywhere, where the standard
// distributions may differ between libraries (the print and the reference must agree).
class Draw {
  public:
    explicit Draw(std::string_view seed) {
        for (unsigned char c : seed)
            _state = (_state ^ c) * 0x100000001b3ULL;
    }
    std::uint64_t Next() {
        _state ^= _state >> 12;
        _state ^= _state << 25;
        _state ^= _state >> 27;
        return _state * 0x2545f4914f6cdd1dULL;
    }
    double Unit() { return static_cast<double>(Next() >> 11) / static_cast<double>(1ULL << 53); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t _state = 0xcbf29ce484222325ULL;
};

cv::Scalar Colour(Draw& draw) {
    // Saturated or very dark colours, so shapes stand out from the pale ground.
    static const cv::Scalar palette[] = {
        {40, 40, 200}, {200, 80, 30}, {30, 160, 40}, {20, 20, 20},   {160, 30, 150},
        {0, 140, 230}, {120, 60, 0},  {200, 0, 90},  {60, 60, 60},   {0, 90, 200},
        {150, 150, 0}, {90, 0, 160},  {0, 200, 200}, {230, 130, 60}, {50, 120, 20}};
    return palette[draw.Below(static_cast<int>(std::size(palette)))];
}

// A point in the frame band (outside the middle panel), in units of the side.
cv::Point2d BandPoint(Draw& draw) {
    for (;;) {
        cv::Point2d p{draw.Unit(), draw.Unit()};
        bool inMiddle = p.x > FRAME - 0.02 && p.x < 1 - FRAME + 0.02 && p.y > FRAME - 0.02 &&
                        p.y < 1 - FRAME + 0.02;
        if (!inMiddle) return p;
    }
}

void DrawShape(cv::Mat& face, Draw& draw, double side) {
    auto at = [side](cv::Point2d p) { return cv::Point(cvRound(p.x * side), cvRound(p.y * side)); };
    cv::Point2d c = BandPoint(draw);
    double r = draw.Range(0.012, 0.05);
    cv::Scalar colour = Colour(draw);
    int thickness = draw.Below(3) == 0 ? std::max(1, cvRound(side * 0.006)) : cv::FILLED;
    switch (draw.Below(4)) {
        case 0:
            cv::circle(face, at(c), std::max(1, cvRound(r * side)), colour, thickness, cv::LINE_AA);
            break;
        case 1: {
            cv::Point2d d{draw.Range(-r, r), draw.Range(-r, r)};
            cv::rectangle(face, at(c - d), at(c + d + cv::Point2d(r / 2, r / 2)), colour, thickness,
                          cv::LINE_AA);
            break;
        }
        case 2: {
            std::vector<cv::Point> tri;
            for (int i = 0; i < 3; ++i)
                tri.push_back(
                    at(c + cv::Point2d(draw.Range(-r, r) * 1.5, draw.Range(-r, r) * 1.5)));
            cv::fillConvexPoly(face, tri, colour, cv::LINE_AA);
            break;
        }
        default: {
            cv::Point2d d{draw.Range(-2 * r, 2 * r), draw.Range(-2 * r, 2 * r)};
            cv::line(face, at(c - d), at(c + d), colour, std::max(1, cvRound(side * 0.008)),
                     cv::LINE_AA);
            break;
        }
    }
}

}  // namespace

cv::Mat RenderCardFace(std::string_view name, const cv::Mat& picture, int side) {
    Draw draw(name);
    double s = side;
    cv::Scalar ground(draw.Range(200, 245), draw.Range(200, 245), draw.Range(200, 245));
    cv::Mat face(side, side, CV_8UC3, ground);
    for (int i = 0; i < 260; ++i)
        DrawShape(face, draw, s);

    // The middle: a white panel with the picture, and a dark rim that makes its edge a
    // strong line all round.
    int inner = cvRound(FRAME * s);
    cv::Rect panel(inner, inner, side - 2 * inner, side - 2 * inner);
    cv::rectangle(face, panel, cv::Scalar(30, 30, 30), std::max(2, cvRound(s * 0.012)));
    cv::Rect white(panel.x + cvRound(s * 0.012), panel.y + cvRound(s * 0.012),
                   panel.width - 2 * cvRound(s * 0.012), panel.height - 2 * cvRound(s * 0.012));
    face(white).setTo(cv::Scalar(255, 255, 255));
    int box = cvRound(white.width * 0.9);
    if (!picture.empty() && box >= 1) {
        double k = std::min(static_cast<double>(box) / picture.cols,
                            static_cast<double>(box) / picture.rows);
        // Each side at least a pixel: a picture of 1 x 5000 would scale to no width.
        cv::Size size(std::clamp(cvRound(picture.cols * k), 1, box),
                      std::clamp(cvRound(picture.rows * k), 1, box));
        cv::Mat scaled;
        cv::resize(picture, scaled, size, 0, 0, k > 1 ? cv::INTER_CUBIC : cv::INTER_AREA);
        cv::Rect to(white.x + (white.width - scaled.cols) / 2,
                    white.y + (white.height - scaled.rows) / 2, scaled.cols, scaled.rows);
        cv::Mat target = face(to);
        if (scaled.channels() == 4) {
            // Over white, by the picture's own alpha.
            for (int y = 0; y < scaled.rows; ++y)
                for (int x = 0; x < scaled.cols; ++x) {
                    cv::Vec4b p = scaled.at<cv::Vec4b>(y, x);
                    cv::Vec3b& q = target.at<cv::Vec3b>(y, x);
                    for (int k3 = 0; k3 < 3; ++k3)
                        q[k3] = static_cast<uchar>((p[k3] * p[3] + q[k3] * (255 - p[3])) / 255);
                }
        } else if (scaled.channels() == 3) {
            scaled.copyTo(target);
        }
    }
    // The cutting line.
    cv::rectangle(face, cv::Rect(0, 0, side, side), cv::Scalar(0, 0, 0),
                  std::max(1, cvRound(s * 0.004)));
    return face;
}

}  // namespace pw::vision
