// The two fonts the pictures are drawn with: the colour emoji font (one bitmap strike,
// glyphs 136 x 128) and the literacy font for words. HarfBuzz shapes the text, so emoji
// sequences joined by ZWJ come out as the one glyph the font has for them.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "failure.h"
#include "image.h"

namespace pw::content {

class Font {
  public:
    static Result<std::unique_ptr<Font>> Open(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The colour bitmaps of an emoji sequence, one per glyph. Fails naming the first
    // code point the font has no glyph for (where it would draw its placeholder box).
    Result<std::vector<Image>> EmojiBitmaps(std::string_view text);

    // Width of text at size px, and drawing it with its left end at x on baseline y.
    double TextWidth(std::string_view text, double px);
    void DrawText(Image& image, std::string_view text, double px, double x, double baseline,
                  Colour colour);

  private:
    struct Handles;
    explicit Font(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> _h;
};

}  // namespace pw::content
