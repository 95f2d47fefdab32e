// Finds printed cards in a camera frame.
//
// Each card is learnt once from its face (card_face.h): ORB features over a pyramid, so a
// card is found from about a third of the frame's height up to filling it. A frame's
// features are matched against every card at once (the two nearest, kept when the
// nearest is clearly the better, which drops features that two cards share); a card
// with enough matches gets a homography by RANSAC, and only a homography that keeps the
// card a plausible convex shape, not too small, and that a second look (patches of the
// face sought where it puts them) confirms, counts. The card's corners are its
// face's corners through the homography, in frame pixels, clockwise from top left.
//
// One recogniser belongs to one thread at a time; Recognise keeps no state between
// frames (steadying is card_steadier.h's).
#pragma once

#include <array>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <string>
#include <vector>

namespace pw::vision {

using Corners = std::array<cv::Point2f, 4>;

// The picture in grey (the picture itself when it is grey already).
cv::Mat GreyOf(const cv::Mat& image);

// A card seen through a homography stays a convex quadrilateral of sane proportions: a
// chance fit folds it, shrinks it to a sliver or blows it up.
bool PlausibleSighting(const Corners& c, cv::Size frame);

struct CardReference {
    std::string name;
    cv::Mat face;  // BGR or grey
};

struct Sighting {
    int card = -1;  // index into the references
    Corners corners;
    int inliers = 0;
};

class CardRecogniser {
  public:
    // The side at which faces are learnt; larger faces are scaled down to it.
    static constexpr int REFERENCE_SIDE = 400;

    explicit CardRecogniser(const std::vector<CardReference>& cards);

    int cardCount() const { return static_cast<int>(_names.size()); }
    const std::string& name(int card) const { return _names[card]; }

    // The cards seen in a BGR or grey frame, at most one sighting per card.
    std::vector<Sighting> Recognise(const cv::Mat& frame);

  private:
    // The homography made exact by a second look; empty when that look does not find
    // the face where the first put it.
    cv::Mat Refine(int card, const cv::Mat& grey, const cv::Mat& h) const;

    cv::Ptr<cv::ORB> _frameOrb;
    std::vector<std::string> _names;
    std::vector<float> _sides;    // each face's side at learning, in pixels
    std::vector<cv::Mat> _faces;  // grey, as learnt
    std::vector<std::vector<cv::Point2f>> _patchCentres;
    std::vector<cv::Point2f> _trainPoints;  // all cards' keypoints, in face pixels
    std::vector<int> _trainCard;            // the card of each
    cv::Mat _trainDescriptors;
};

}  // namespace pw::vision
