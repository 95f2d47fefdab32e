// Card recognition: the time to look at one 640 x 480 frame with all eight cards learnt,
// and how well cards are found in made-up frames (each card laid into varied
// backgrounds at scales 0.3 to 1 of the frame's height, any rotation, tilts up to 50
// degrees, with blur, grain and light changes), and how often a card is reported in
// frames that hold none. The rates are counters of the Accuracy benchmark.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "backends/ar/vision/card_face.h"
#include "backends/ar/vision/card_recogniser.h"
#include "backends/ar/vision/synthetic_scene.h"

namespace pw::vision {
namespace {

// The eight cards, with the pack's pictures where a built pack is at hand.
std::vector<CardReference> EightCards() {
    std::vector<CardReference> cards;
    for (char letter = 'A'; letter <= 'H'; ++letter) {
        std::string name = std::string("Card") + letter;
        std::filesystem::path png = std::filesystem::path(PELLIWINK_CONTENT_DIR) / "ar" / "cards" /
                                    (std::string(1, letter) + ".png");
        cv::Mat picture = cv::imread(png.string(), cv::IMREAD_UNCHANGED);
        if (picture.empty()) {
            picture = cv::Mat(240, 240, CV_8UC3, cv::Scalar(220, 245, 220));
            std::string text = std::string(1, letter) + char(letter - 'A' + 'a');
            cv::putText(picture, text, {30, 160}, cv::FONT_HERSHEY_SIMPLEX, 4,
                        cv::Scalar(60, 50, 40), 9);
        }
        cards.push_back({name, RenderCardFace(name, picture, 1000)});
    }
    return cards;
}

const std::vector<CardReference>& Cards() {
    static const std::vector<CardReference> cards = EightCards();
    return cards;
}

void BM_RecogniseOneFrame(benchmark::State& state) {
    CardRecogniser recogniser(Cards());
    cv::Mat frame = SyntheticBackground(11, {640, 480});
    cv::Mat face;
    cv::resize(Cards()[3].face, face, {400, 400}, 0, 0, cv::INTER_AREA);
    PlaceCard(frame, face, {.scale = 0.6, .rotationDeg = 20, .tiltDeg = 30});
    for (auto _ : state)
        benchmark::DoNotOptimize(recogniser.Recognise(frame));
}
BENCHMARK(BM_RecogniseOneFrame)->Unit(benchmark::kMillisecond);

void BM_RecogniseEmptyFrame(benchmark::State& state) {
    CardRecogniser recogniser(Cards());
    cv::Mat frame = SyntheticBackground(12, {640, 480});
    for (auto _ : state)
        benchmark::DoNotOptimize(recogniser.Recognise(frame));
}
BENCHMARK(BM_RecogniseEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_Accuracy(benchmark::State& state) {
    constexpr int PER_CARD = 40;
    constexpr int EMPTY_FRAMES = 200;
    CardRecogniser recogniser(Cards());
    double found = 0, right = 0, reportedInEmpty = 0, worstError = 0, frames = 0;
    for (auto _ : state) {
        cv::RNG rng(2026);
        for (int card = 0; card < static_cast<int>(Cards().size()); ++card) {
            for (int i = 0; i < PER_CARD; ++i) {
                Placement p;
                p.scale = rng.uniform(0.3, 1.0);
                p.rotationDeg = rng.uniform(0.0, 360.0);
                p.tiltDeg = rng.uniform(0.0, 50.0);
                p.tiltAxisDeg = rng.uniform(0.0, 180.0);
                // Anywhere the whole card stays in the picture.
                double half = p.scale * 0.72;
                p.centre = {0.5 + rng.uniform(-1.0, 1.0) * std::max(0.0, 0.5 - half * 0.75),
                            0.5 + rng.uniform(-1.0, 1.0) * std::max(0.0, 0.5 - half)};
                Degradation d{rng.uniform(0.0, 1.2), rng.uniform(0.0, 6.0), rng.uniform(0.6, 1.3),
                              rng.uniform(-25.0, 25.0)};
                cv::Mat frame = SyntheticBackground(rng.next(), {640, 480});
                Corners truth = PlaceCard(frame, Cards()[card].face, p);
                Degrade(frame, d, rng.next());
                std::vector<Sighting> seen = recogniser.Recognise(frame);
                frames += 1;
                for (const Sighting& s : seen) {
                    if (s.card != card) continue;
                    found += 1;
                    double error = 0;
                    for (int k = 0; k < 4; ++k)
                        error =
                            std::max(error, static_cast<double>(cv::norm(s.corners[k] - truth[k])));
                    worstError = std::max(worstError, error);
                    if (error < 3 && seen.size() == 1) right += 1;
                }
            }
        }
        for (int i = 0; i < EMPTY_FRAMES; ++i) {
            cv::Mat frame = SyntheticBackground(rng.next(), {640, 480});
            Degrade(frame, {rng.uniform(0.0, 1.2), rng.uniform(0.0, 6.0), 1, 0}, rng.next());
            reportedInEmpty += recogniser.Recognise(frame).empty() ? 0 : 1;
        }
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["found_pct"] = 100 * found / frames;
    state.counters["right_name_and_corners_pct"] = 100 * right / frames;
    state.counters["worst_corner_error_px"] = worstError;
    state.counters["empty_frames_with_a_card"] = reportedInEmpty / runs;
}
BENCHMARK(BM_Accuracy)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace pw::vision
