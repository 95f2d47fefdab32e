/*
 * Draws text into page pictures with FreeType, glyph after glyph, without kerning or line breaks.
 * One face, opened from font bytes held in memory, serves both measuring and drawing. Each call
 * sets the pixel size again, so calls may come in any order, but they share the face's single
 * glyph slot and must not run at the same time on one writer.
 */
#include "page_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace pw::flashcards {

struct PageWriter::Handles {
    std::string font;  // FreeType reads the face from these bytes while it is open
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face is closed before the library it belongs to. The font bytes outlive both, since
    // members are destroyed after this body.
    ~Handles() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

PageWriter::PageWriter(std::unique_ptr<Handles> handles) : _h(std::move(handles)) {}
PageWriter::~PageWriter() = default;

std::unique_ptr<PageWriter> PageWriter::Open(std::string font) {
    auto h = std::make_unique<Handles>();
    h->font = std::move(font);
    if (FT_Init_FreeType(&h->library) != 0) return nullptr;
    if (FT_New_Memory_Face(h->library, reinterpret_cast<const FT_Byte*>(h->font.data()),
                           static_cast<FT_Long>(h->font.size()), 0, &h->face) != 0)
        return nullptr;
    return std::unique_ptr<PageWriter>(new PageWriter(std::move(h)));
}

int PageWriter::Width(std::string_view text, int px) {
    FT_Set_Pixel_Sizes(_h->face, 0, static_cast<FT_UInt>(px));
    long width = 0;
    for (unsigned char c : text)
        if (FT_Load_Char(_h->face, c, FT_LOAD_DEFAULT) == 0) width += _h->face->glyph->advance.x;
    // Advances are in 64ths of a pixel and are summed before the shift, so fractions are not lost
    // at each glyph: 1920 becomes 30.
    return static_cast<int>(width >> 6);
}

void PageWriter::Write(cv::Mat& page, std::string_view text, int px, int x, int baseline,
                       cv::Scalar colour) {
    FT_Set_Pixel_Sizes(_h->face, 0, static_cast<FT_UInt>(px));
    long pen = static_cast<long>(x) << 6;
    for (unsigned char c : text) {
        if (FT_Load_Char(_h->face, c, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = _h->face->glyph;
        const int left = static_cast<int>(pen >> 6) + g->bitmap_left,
                  top = baseline - g->bitmap_top;
        for (int r = 0; r < static_cast<int>(g->bitmap.rows); ++r)
            for (int k = 0; k < static_cast<int>(g->bitmap.width); ++k) {
                const int py = top + r, pxl = left + k;
                // Parts of a glyph beyond the page's edges are dropped.
                if (py < 0 || pxl < 0 || py >= page.rows || pxl >= page.cols) continue;
                const double a = g->bitmap.buffer[r * g->bitmap.pitch + k] / 255.0;
                cv::Vec3b& p = page.at<cv::Vec3b>(py, pxl);
                // Mixes ink over the page by coverage: at 128 of 255, ink 56 on white 255 gives
                // 127 + 28.1, and the added 0.5 rounds it to 155. The page must have three 8-bit
                // channels.
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = static_cast<uchar>(p[ch] * (1 - a) + colour[ch] * a + 0.5);
            }
        pen += g->advance.x;
    }
}

}  // namespace pw::flashcards
