// Watches a camera's frames for cards at a cost a laptop does not feel, on top of the
// recogniser (card_recogniser.h), which looks at the whole frame:
//
//   - A frame that shows what the last frame looked at showed, within a camera's grain,
//     is not looked at: the cards stay where they were (a card lying on the desk costs
//     nothing).
//   - A card seen is followed from frame to frame by the movement of points on it
//     (pyramidal optical flow), a small share of a search.
//   - The whole frame is searched only every few frames that changed: often while no
//     card is seen, so that one shown is found within a tenth of a second, and now and
//     then while cards are followed, for cards shown since and to set the followed ones
//     right again. A card that cannot be followed is searched for at once.
//
// One watcher belongs to one thread at a time, like its recogniser.
#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "backends/ar/vision/card_recogniser.h"

namespace pw::vision {

class CardWatcher {
  public:
    static constexpr int SEARCH_EVERY = 3;     // changed frames, while no card is seen
    static constexpr int RESEARCH_EVERY = 15;  // changed frames, while cards are followed

    explicit CardWatcher(CardRecogniser& recogniser) : _recogniser(recogniser) {}

    enum class Look {
        Unchanged,  // as the last frame looked at: nothing done, the cards as they were
        Waited,     // changed, but no card was seen and the next search is not due yet
        Followed,   // the cards seen before followed into this frame
        Searched,   // the whole frame searched
    };
    struct Seen {
        std::vector<Sighting> sightings;
        Look look = Look::Searched;
    };
    // The cards in a BGR or grey frame, at most one sighting per card.
    Seen Watch(const cv::Mat& frame);

  private:
    struct Followed {
        Sighting sighting;
        std::vector<cv::Point2f> points;  // on the card, in the last frame looked at
    };
    static cv::Mat Thumb(const cv::Mat& grey);
    bool Unchanged(const cv::Mat& thumb) const;
    bool Follow(const cv::Mat& grey);
    void Search(const cv::Mat& grey);

    CardRecogniser& _recogniser;
    cv::Mat _thumb;     // the last frame looked at, small
    cv::Mat _previous;  // and whole, grey
    std::vector<Followed> _followed;
    int _sinceSearch = 0;
    bool _looked = false;
};

}  // namespace pw::vision
