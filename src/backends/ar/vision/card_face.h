// The printed face of a card: a frame of shapes drawn from the card's name around its
// picture. The same drawing is the reference the recogniser learns and the card a
// pupil prints, so a card is found only by the face that was printed for it.
//
// The frame carries the texture: many small shapes of strong contrast give the feature
// detector corners at every scale, and a frame seeded by the name differs from every
// other card's. The white middle holds the card's picture, kept plain so a child sees
// it at once. Drawn in coordinates relative to the side, so a face rendered at any size
// is the same design.
#pragma once

#include <opencv2/core.hpp>
#include <string_view>

namespace pw::vision {

// Side of the printed card: 8 cm, six to an A4 page with room for a heading and what to
// do with them.
inline constexpr double CARD_SIDE_CM = 8.0;

// A square BGR face `side` pixels wide for the target `name`, with `picture` (BGR or
// BGRA, any size; empty for none) in its middle.
cv::Mat RenderCardFace(std::string_view name, const cv::Mat& picture, int side);

}  // namespace pw::vision
