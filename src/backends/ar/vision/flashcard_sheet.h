// Printable cards: each card's face at print size, six to an A4 page, and the pages as
// PNG files that carry their resolution and as one PDF. The faces are card_face.h's,
// the same the recogniser learns, so a printed card is found as it was learnt.
#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace pw::vision {

inline constexpr int PRINT_DPI = 300;
// A card's side at print resolution (9 cm at 300 dpi).
int PrintSide();

// A4 pages at PRINT_DPI holding the faces, two across and three down, with a gap to cut
// along between them, under a band left white for words (PageTextArea); the last page
// may hold fewer.
std::vector<cv::Mat> LayPages(const std::vector<cv::Mat>& faces);
// Where on each page the words go: above the cards, as wide as they lie.
cv::Rect PageTextArea();

// A PNG of a BGR picture that says it is PRINT_DPI, so it prints at its size.
std::vector<unsigned char> EncodePrintPng(const cv::Mat& picture);

// One PDF with a page per A4 picture, each filling its page.
std::string PagesPdf(const std::vector<cv::Mat>& pages);

}  // namespace pw::vision
