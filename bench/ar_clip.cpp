// A 640 x 480 camera clip for the AR cost figures (bench/ar_camera.py): a desk with no
// card for two seconds, card A sliding in for two, then lying still (or, with `moving`,
// held in a hand that never stops: it circles and turns), each frame with its own sensor
// grain as a webcam's would have, so no two frames are equal.
//
//   pelliwink_ar_clip CARD.png OUT.avi SECONDS [moving]
#include <cmath>
#include <cstdio>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <string>

#include "backends/ar/vision/card_face.h"
#include "backends/ar/vision/synthetic_scene.h"

int main(int argc, char** argv) {
    using namespace pw::vision;
    const bool moving = argc == 5 && std::string(argv[4]) == "moving";
    if (argc != 4 && !moving) {
        std::fprintf(stderr, "usage: pelliwink_ar_clip CARD.png OUT.avi SECONDS [moving]\n");
        return 2;
    }
    cv::Mat picture = cv::imread(argv[1], cv::IMREAD_UNCHANGED);
    cv::Mat face = RenderCardFace("CardA", picture, 600);
    const int fps = 30, frames = static_cast<int>(std::stod(argv[3]) * fps);
    cv::VideoWriter writer(argv[2], cv::CAP_OPENCV_MJPEG,
                           cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), fps, {640, 480});
    if (!writer.isOpened()) {
        std::fprintf(stderr, "pelliwink_ar_clip: cannot write %s\n", argv[2]);
        return 1;
    }
    const cv::Mat desk = SyntheticBackground(7, {640, 480});
    for (int i = 0; i < frames; ++i) {
        cv::Mat frame = desk.clone();
        const double t = static_cast<double>(i) / fps;
        if (t >= 2) {
            const double in = std::min(1.0, (t - 2) / 2);
            Placement p{
                .scale = 0.55, .rotationDeg = 8, .tiltDeg = 15, .centre = {1.1 - 0.6 * in, 0.5}};
            if (moving && t >= 4) {
                const double a = (t - 4) * 1.5;  // radians a second
                p.centre = {0.5 + 0.08 * std::sin(a), 0.5 + 0.06 * (1 - std::cos(a))};
                p.rotationDeg = 8 + 10 * std::sin(a * 0.7);
            }
            PlaceCard(frame, face, p);
        }
        Degrade(frame, {0.6, 2.5, 1, 0}, 1000 + i);
        writer.write(frame);
    }
    return 0;
}
