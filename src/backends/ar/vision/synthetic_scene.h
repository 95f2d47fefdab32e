// Camera frames made up for tests, the benchmark and the clips that drive the AR screen
// end to end: a card's face laid into a cluttered background in a given pose, then
// blurred, grained and lit like a webcam's picture. Nothing here comes from a camera.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>

#include "backends/ar/vision/card_recogniser.h"

namespace pw::vision {

// A cluttered BGR background (soft shading, shapes, lines, print-like bars), the same
// for the same seed.
cv::Mat SyntheticBackground(std::uint64_t seed, cv::Size size);

struct Placement {
    double scale = 0.6;            // the card's side as a share of the frame's height
    double rotationDeg = 0;        // in the picture's plane
    double tiltDeg = 0;            // away from facing the camera
    double tiltAxisDeg = 0;        // direction of the tilt's axis in the picture
    cv::Point2d centre{0.5, 0.5};  // as shares of the frame's width and height
};

// Lays `face` (square, BGR) into `frame` as the placement says; returns where its
// corners went (the recogniser's order: clockwise from the top left of the print).
Corners PlaceCard(cv::Mat& frame, const cv::Mat& face, const Placement& placement);

struct Degradation {
    double blurSigma = 0;   // pixels
    double noiseSigma = 0;  // grey levels
    double gain = 1;        // light: pixel * gain + bias
    double bias = 0;
};
void Degrade(cv::Mat& frame, const Degradation& degradation, std::uint64_t seed);

}  // namespace pw::vision
