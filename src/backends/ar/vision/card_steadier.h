// Turns frame-by-frame sightings of one card into what the tracker hears: a steady
// status and steady corners.
//
//   - Corners follow a sighting by a share that grows with how far it moved: a hand's
//     small tremble and the detector's pixel noise barely move them, a real move is
//     followed at once (a child would see a lag as the model sliding off the card).
//   - A card missing from a few frames in a row (HOLD_FRAMES: a blurred frame, a finger
//     over it) keeps its last place; after that it is not shown.
//   - A card with less than half of itself inside the picture is Limited: its pose is
//     a guess from the part in view, and it is on its way out.
#pragma once

#include <optional>

#include "backends/ar/vision/card_recogniser.h"
#include "platform/ar/tracking.h"

namespace pw::vision {

class CardSteadier {
  public:
    static constexpr int HOLD_FRAMES = 5;
    static constexpr float STILL_PX = 1.5f;  // moves up to this are treated as noise
    static constexpr float MOVE_PX = 8.0f;   // moves from this are followed at once

    // One frame: the card's sighting in it, or none.
    void Update(const std::optional<Corners>& seen, cv::Size picture);

    TrackingStatus status() const { return _status; }
    const Corners& corners() const { return _corners; }

  private:
    TrackingStatus _status = TrackingStatus::NoPose;
    Corners _corners{};
    int _missed = 0;
};

// The share of the quadrilateral's area that lies inside the picture, 0 to 1.
double ShareInView(const Corners& corners, cv::Size picture);

}  // namespace pw::vision
