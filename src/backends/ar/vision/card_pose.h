// A card's pose in the camera's view from its corners in the picture.
//
// The camera model is a pinhole with square pixels and its centre in the middle of the
// picture, whose view is the scene camera's: the picture covers the screen behind the
// models (cropped to the screen's shape), so the part of it the screen shows spans the
// scene camera's vertical angle of view, and models placed with that camera line up
// with the card the pupil sees. `viewAspect` is the screen's width over its height (0: the
// picture's own). The card is CARD_SIZE wide in scene units (the size of a card on the virtual
// desk), its object's local axes x along the top edge, y up the card, z into the print; the pose is
// in the engine's camera space (x right, y up, z forward).
#pragma once

#include <opencv2/core.hpp>
#include <optional>

#include "backends/ar/vision/card_recogniser.h"
#include "platform/ar/tracking.h"

namespace pw::vision {

inline constexpr float CARD_SIZE = 0.5f;

// No pose when the corners give none (a card edge-on, corners behind the camera).
std::optional<TargetPose> PoseFromCorners(const Corners& corners, cv::Size picture,
                                          float verticalFovDegrees, float viewAspect = 0);

// The corners a pose shows, the other way round (for tests and synthetic frames).
Corners CornersFromPose(const TargetPose& pose, cv::Size picture, float verticalFovDegrees,
                        float viewAspect = 0);

}  // namespace pw::vision
