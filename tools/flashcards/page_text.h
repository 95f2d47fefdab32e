// Words on the printed pages: a heading and what to do with the cards, drawn with the
// pack's own font (FreeType) onto the page pictures of flashcard_sheet.h.
#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <string_view>

namespace pw::flashcards {

class PageWriter {
  public:
    // The font's file as bytes (a TrueType or OpenType font); empty when FreeType cannot
    // read it.
    static std::unique_ptr<PageWriter> Open(std::string font);
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // The text's width at `px` pixels high, and the text drawn in `colour` (BGR) with its
    // left end at x on the baseline y.
    int Width(std::string_view text, int px);
    void Write(cv::Mat& page, std::string_view text, int px, int x, int baseline,
               cv::Scalar colour);

  private:
    struct Handles;
    explicit PageWriter(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> _h;
};

}  // namespace pw::flashcards
