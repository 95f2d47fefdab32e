/*
 * Turns text into glyphs with HarfBuzz and fetches their pixels from FreeType, either as separate
 * colour bitmaps or blended straight into an image. Each call shapes its text into a buffer of its
 * own, then walks the glyphs in order. The FreeType face and the HarfBuzz font made from it are
 * shared by all calls, and the pixel size is state on that face. Measuring and drawing therefore
 * set the size anew and tell HarfBuzz before they shape.
 */
#include "fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <cstdio>

#include "manifest.h"

namespace pw::content {

// Owns the library objects. The null defaults let Open return early at any step and still have
// just what was made released.
struct Font::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;

    // Released in reverse order of creation: the HarfBuzz font holds a reference to the face, and
    // the face lives inside the library.
    ~Handles() {
        if (font) hb_font_destroy(font);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

struct Shaped {
    hb_buffer_t* buffer = hb_buffer_create();
    ~Shaped() { hb_buffer_destroy(buffer); }
    unsigned Count() const { return hb_buffer_get_length(buffer); }
    // The arrays belong to the buffer and hold Count() entries, so they must not outlive this
    // object.
    hb_glyph_info_t* Infos() const { return hb_buffer_get_glyph_infos(buffer, nullptr); }
    hb_glyph_position_t* Positions() const {
        return hb_buffer_get_glyph_positions(buffer, nullptr);
    }
};

void Shape(hb_font_t* font, Shaped& shaped, std::string_view text) {
    hb_buffer_add_utf8(shaped.buffer, text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    // Shaping needs a direction, script and language; they are guessed from the text itself.
    hb_buffer_guess_segment_properties(shaped.buffer);
    hb_shape(font, shaped.buffer, nullptr, 0);
}

}  // namespace

Font::Font(std::unique_ptr<Handles> handles) : _h(std::move(handles)) {}
Font::~Font() = default;

Result<std::unique_ptr<Font>> Font::Open(const std::filesystem::path& file) {
    auto h = std::make_unique<Handles>();
    if (FT_Init_FreeType(&h->library) != 0) return Failure{file.string(), "FreeType did not start"};
    if (FT_New_Face(h->library, file.c_str(), 0, &h->face) != 0)
        return Failure{file.string(), "cannot open the font"};
    // A bitmap-only font (the emoji font) has fixed strikes and no scalable outlines.
    if (!FT_IS_SCALABLE(h->face) && h->face->num_fixed_sizes > 0) FT_Select_Size(h->face, 0);
    h->font = hb_ft_font_create_referenced(h->face);
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<Font>(new Font(std::move(h)));
}

Result<std::vector<Image>> Font::EmojiBitmaps(std::string_view text) {
    Shaped shaped;
    Shape(_h->font, shaped, text);
    std::vector<Image> bitmaps;
    for (unsigned i = 0; i < shaped.Count(); ++i) {
        const hb_glyph_info_t& info = shaped.Infos()[i];
        // The cluster is the byte offset in the text where the glyph's characters begin, so
        // decoding from there gives the code point to name in a failure.
        const std::vector<char32_t> at = DecodeUtf8(text.substr(info.cluster));
        char name[32] = "?";
        if (!at.empty()) std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(at[0]));
        // After shaping, codepoint holds a glyph index, and index 0 is the font's missing-glyph
        // box.
        if (info.codepoint == 0)
            return Failure{"", std::string(name) + " is not in the emoji font"};
        if (FT_Load_Glyph(_h->face, info.codepoint, FT_LOAD_COLOR) != 0)
            return Failure{"", std::string("cannot load the emoji glyph for ") + name};
        const FT_Bitmap& bitmap = _h->face->glyph->bitmap;
        // Zero-width joiners and selectors that the font keeps as empty glyphs.
        if (bitmap.width == 0 || bitmap.rows == 0) continue;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
            return Failure{"", std::string(name) + " has no colour glyph in the emoji font"};
        Image image(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x) {
                // Rows are pitch bytes apart, which may be more than width * 4. Blend wants
                // straight colour, so each channel is divided by alpha: a stored 64 at alpha 128
                // becomes 0.5. Clear pixels are skipped above that division.
                const unsigned char* p = bitmap.buffer + y * bitmap.pitch + x * 4;
                const float a = p[3] / 255.0f;
                if (a <= 0) continue;
                // The font stores premultiplied BGRA.
                image.Blend(static_cast<int>(x), static_cast<int>(y),
                            {p[2] / 255.0f / a, p[1] / 255.0f / a, p[0] / 255.0f / a, 1.0f}, a);
            }
        bitmaps.push_back(std::move(image));
    }
    if (bitmaps.empty()) return Failure{"", "the emoji sequence draws nothing"};
    return bitmaps;
}

double Font::TextWidth(std::string_view text, double px) {
    // The size is rounded to a whole pixel here and in DrawText alike, so a width measured at some
    // px holds for text drawn at it.
    FT_Set_Pixel_Sizes(_h->face, 0, static_cast<FT_UInt>(std::lround(px)));
    hb_ft_font_changed(_h->font);
    Shaped shaped;
    Shape(_h->font, shaped, text);
    double width = 0;
    // Advances come in 1/64 pixel: 416 is 6.5 pixels.
    for (unsigned i = 0; i < shaped.Count(); ++i)
        width += shaped.Positions()[i].x_advance / 64.0;
    return width;
}

void Font::DrawText(Image& image, std::string_view text, double px, double x, double baseline,
                    Colour colour) {
    FT_Set_Pixel_Sizes(_h->face, 0, static_cast<FT_UInt>(std::lround(px)));
    hb_ft_font_changed(_h->font);
    Shaped shaped;
    Shape(_h->font, shaped, text);
    double penX = x;
    for (unsigned i = 0; i < shaped.Count(); ++i) {
        const hb_glyph_position_t& pos = shaped.Positions()[i];
        if (FT_Load_Glyph(_h->face, shaped.Infos()[i].codepoint, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot slot = _h->face->glyph;
            // The pen stays fractional and is rounded only to place a glyph, so errors do not add
            // up: advances of 6.4 put glyphs at 0, 6 and 13. bitmap_left and bitmap_top lead from
            // the pen to the bitmap's top left corner; HarfBuzz and FreeType count upwards and
            // image rows downwards, hence the minus signs.
            const int left =
                static_cast<int>(std::lround(penX + pos.x_offset / 64.0)) + slot->bitmap_left;
            const int top =
                static_cast<int>(std::lround(baseline - pos.y_offset / 64.0)) - slot->bitmap_top;
            for (unsigned row = 0; row < slot->bitmap.rows; ++row)
                for (unsigned col = 0; col < slot->bitmap.width; ++col) {
                    const unsigned char v = slot->bitmap.buffer[row * slot->bitmap.pitch + col];
                    if (v)
                        image.Blend(left + static_cast<int>(col), top + static_cast<int>(row),
                                    colour, v / 255.0f);
                }
        }
        // The pen moves on even when a glyph did not load, which leaves a gap and keeps the rest
        // in place.
        penX += pos.x_advance / 64.0;
    }
}

}  // namespace pw::content
