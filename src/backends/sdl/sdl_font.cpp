/*
 * Measures text and makes glyph textures from one font file, through two FreeType faces opened on
 * it. Load comes first: it sets up the library, the file source and the measuring face, without
 * which measuring falls back to the fixed glyph box and GlyphAt returns an empty glyph. Advance
 * and LineHeight scale numbers taken at MEASURE_SIZE, while GlyphAt goes through FaceAt to the
 * second face, opened on first draw, and caches its result by size and character. Sweep moves on
 * the counter that GlyphAt stamps on glyphs, and drops the glyphs and sizes left behind.
 */
#include "backends/sdl/sdl_font.h"

#include FT_ADVANCES_H
#include FT_SIZES_H

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace pw {

namespace {
// Glyph textures for the sizes in use; a label that animates its size would otherwise
// grow the cache without end.
constexpr std::size_t MAX_GLYPHS = 4096;

// Measuring is unhinted, so that advances scale with the size; drawing is lightly
// hinted (vertical only), which keeps strokes crisp without moving glyphs sideways.
constexpr FT_Int32 MEASURE_LOAD = FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING;
constexpr FT_Int32 DRAW_LOAD = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// Whole pixels from FreeType's 26.6 fixed point.
int Floor26(FT_Pos v) {
    // Clearing the low six bits rounds down for negative values too: -10 becomes -64 and gives -1,
    // where -10 / 64 alone would give 0.
    return static_cast<int>((v & -64) / 64);
}
int Ceil26(FT_Pos v) {
    return Floor26(v + 63);
}

// FreeType's reader over a pack file (a count of 0 is a seek).
unsigned long ReadPackFile(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                           unsigned long count) {
    auto* file = static_cast<PackFile*>(stream->descriptor.pointer);
    // Failure is told in opposite ways: a seek returns nonzero for an error, a read returns the
    // bytes read, so 0. Past this check the subtraction below cannot wrap.
    if (offset > file->size()) return count == 0 ? 1 : 0;
    if (count == 0) return 0;
    const std::size_t n = std::min<std::size_t>(count, file->size() - offset);
    if (!file->ReadAt(offset, n, reinterpret_cast<char*>(buffer))) return 0;
    return n;
}

}  // namespace

SdlFont::~SdlFont() {
    FreeGlyphs();
    // The face's sizes go with it.
    if (_draw.face) FT_Done_Face(_draw.face);
    // Faces go before the library, which would otherwise free them itself and leave these pointers
    // dangling.
    if (_measure.face) FT_Done_Face(_measure.face);
    if (_library) FT_Done_FreeType(_library);
}

SdlFont::Face SdlFont::OpenFace(int pixelSize, FT_Error& error) {
    Face face;
    FT_Open_Args args{};
    if (_file) {
        // On the heap, because FreeType keeps the stream's address while the Face holding it is
        // moved to its owner.
        face.stream = std::make_unique<FT_StreamRec>();
        face.stream->size = static_cast<unsigned long>(_file->size());
        face.stream->descriptor.pointer = _file.get();
        face.stream->read = ReadPackFile;
        args.flags = FT_OPEN_STREAM;
        args.stream = face.stream.get();
    } else {
        args.flags = FT_OPEN_MEMORY;
        // FreeType does not copy this memory, so _bytes must stay unchanged while a face is open.
        args.memory_base = reinterpret_cast<const FT_Byte*>(_bytes.data());
        args.memory_size = static_cast<FT_Long>(_bytes.size());
    }
    error = FT_Open_Face(_library, &args, 0, &face.face);
    if (error) {
        face.face = nullptr;
        return face;
    }
    // Labels are sized by line height, which only outline fonts scale to.
    if (!FT_IS_SCALABLE(face.face)) {
        error = FT_Err_Invalid_File_Format;
    } else {
        // Zero width follows the height and zero resolution means 72 dpi, so a point is a pixel:
        // 64 is passed as 4096 in 26.6 units.
        error = FT_Set_Char_Size(face.face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0);
    }
    if (error) {
        FT_Done_Face(face.face);
        face.face = nullptr;
    }
    return face;
}

Result<> SdlFont::Load(Backend& backend) {
    if (FT_Init_FreeType(&_library) != 0) {
        _library = nullptr;
        return Fail("No font engine (FreeType did not start); text is not drawn.");
    }
    std::string path;
    if (auto manifest = backend.ReadPackFile("pack.json")) {
        // Parsing without exceptions: malformed text gives a value that is no object, so the path
        // stays empty and Load fails with its message.
        auto json = nlohmann::json::parse(*manifest, nullptr, false);
        if (json.is_object() && json.contains("fonts") && json["fonts"].is_object() &&
            json["fonts"].contains("literacy") && json["fonts"]["literacy"].is_string())
            path = json["fonts"]["literacy"].get<std::string>();
    }
    if (path.empty()) {
        return Fail("No font: pack.json names no \"literacy\" font; text is not drawn.");
    }
    _file = backend.OpenPackFile(path);
    if (!_file) {
        if (auto bytes = backend.ReadPackFile(path)) _bytes = std::move(*bytes);
    }
    if (!_file && _bytes.empty()) {
        return Fail("No font: " + path + " is not in the content pack; text is not drawn.");
    }
    FT_Error error = 0;
    _measure = OpenFace(MEASURE_SIZE, error);
    if (!_measure.face) {
        _file.reset();
        _bytes.clear();
        return Fail("No font: " + path + " does not load (FreeType error " + std::to_string(error) +
                    "); text is not drawn.");
    }
    const FT_Face face = _measure.face;
    // Font units times y_scale give 26.6 pixels. With 2048 units to the em, a height of 2410 is
    // 4820 at size 64, or 75.3 pixels, kept as 76.
    _lineSkip = static_cast<float>(Ceil26(FT_MulFix(face->height, face->size->metrics.y_scale)));
    // Measured here, off the thread that lays out the first frame: each character's first
    // measure loads its glyph.
    for (char32_t c = U' '; c <= U'~'; ++c)
        Advance(c, MEASURE_SIZE);
    return {};
}

// Though const, this fills _advances and loads into the face's glyph slot, so two threads must not
// call it at once.
float SdlFont::Advance(char32_t character, float fontSize) const {
    if (!_measure.face) return FixedGlyphBox().Advance(character, fontSize);
    auto it = _advances.find(character);
    if (it == _advances.end()) {
        // A character the font lacks measures as the font's missing-glyph box.
        const FT_UInt index = FT_Get_Char_Index(_measure.face, character);
        int advance = 0;
        if (FT_Load_Glyph(_measure.face, index, MEASURE_LOAD) == 0)
            advance = Ceil26(_measure.face->glyph->metrics.horiAdvance);
        // A glyph that fails to load is cached with advance 0 and not tried again.
        it = _advances.emplace(character, static_cast<float>(advance)).first;
    }
    // Rounding came before scaling, so widths stay in proportion: 36 at size 64 is 18 at 32 and 9
    // at 16.
    return it->second * fontSize / MEASURE_SIZE;
}

float SdlFont::LineHeight(float fontSize) const {
    if (!_measure.face) return FixedGlyphBox().LineHeight(fontSize);
    return _lineSkip * fontSize / MEASURE_SIZE;
}

FT_Face SdlFont::FaceAt(int pixelSize) {
    if (!_drawTried) {
        // Set before the attempt, so a face that does not open is not tried again for each glyph.
        _drawTried = true;
        FT_Error error = 0;
        _draw = OpenFace(MEASURE_SIZE, error);
    }
    if (!_draw.face) return nullptr;
    auto it = _sizes.find(pixelSize);
    if (it == _sizes.end()) {
        FT_Size size = nullptr;
        if (FT_New_Size(_draw.face, &size) != 0) size = nullptr;
        // FT_Set_Char_Size changes the face's active size, so the new one is activated first;
        // otherwise a size already cached would be rescaled.
        if (size &&
            (FT_Activate_Size(size) != 0 ||
             FT_Set_Char_Size(_draw.face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0)) {
            FT_Done_Size(size);
            size = nullptr;
        }
        it = _sizes.emplace(pixelSize, size).first;
    }
    // Activated on each call, since the last glyph may have been drawn at another size.
    if (!it->second || FT_Activate_Size(it->second) != 0) return nullptr;
    return _draw.face;
}

// The reference points into the cache: it holds until the glyph is swept or freed, which a later
// call can do when the cache is full.
const SdlFont::Glyph& SdlFont::GlyphAt(SDL_Renderer* renderer, char32_t character, int pixelSize) {
    static const Glyph none;
    if (!_measure.face || pixelSize <= 0) return none;
    const auto key = std::make_pair(pixelSize, character);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        it->second.lastUsed = _sweep;
        return it->second;
    }
    if (_glyphs.size() >= MAX_GLYPHS) FreeGlyphs();
    // Stored before rendering, so that each early return below leaves an empty glyph cached and
    // the failed work is not repeated in every frame.
    Glyph& glyph = _glyphs.emplace(key, Glyph{}).first->second;
    glyph.lastUsed = _sweep;
    const FT_Face face = FaceAt(pixelSize);
    if (!face) return glyph;
    // A soft hyphen only marks where a word may break: it shows nothing.
    if (character == U'\u00AD') return glyph;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0) return glyph;
    FT_Fixed advance = 0;  // 16.16
    if (FT_Get_Advance(face, index, DRAW_LOAD, &advance) != 0) advance = 0;
    if (FT_Load_Glyph(face, index, DRAW_LOAD) != 0) return glyph;
    const FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int left = slot->bitmap_left, top = slot->bitmap_top;
    const int cols = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? static_cast<int>(bitmap.width) : 0;
    const int rows = cols > 0 ? static_cast<int>(bitmap.rows) : 0;

    // The picture is the glyph's line box: from the pen (or the ink, if it starts left of
    // it) to the next pen position (or the ink's end), from the ascent line to the
    // descent line (or the ink's extent), the baseline at the ascent.
    const FT_Fixed yScale = face->size->metrics.y_scale;
    const int ascent = Ceil26(FT_MulFix(face->ascender, yScale));
    const int lineHeight = Ceil26(FT_MulFix(face->ascender - face->descender, yScale));
    const int inkTop = ascent - top;
    const int minX = std::min(0, left);
    // The shift turns 16.16 into 26.6, rounded. With left -2, 12 columns and an advance of 9, the
    // box runs from -2 to 10, 12 wide, and the ink starts at column 0.
    const int maxX = std::max({0, left + cols, Floor26((advance + 512) >> 10)});
    const int minY = std::min(0, inkTop);
    const int maxY = std::max(lineHeight, inkTop + rows);
    const int width = maxX - minX, height = maxY - minY;
    if (width <= 0 || height <= 0) return glyph;

    // White, with the coverage as alpha.
    std::vector<Uint32> pixels(static_cast<std::size_t>(width) * height, 0x00FFFFFFu);
    const int x0 = left - minX, y0 = inkTop - minY;
    for (int r = 0; r < rows; ++r) {
        const int y = y0 + r;
        if (y < 0 || y >= height) continue;
        const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        Uint32* to = pixels.data() + static_cast<std::size_t>(y) * width;
        for (int c = 0; c < cols; ++c) {
            const int x = x0 + c;
            if (x >= 0 && x < width) to[x] |= static_cast<Uint32>(from[c]) << 24;
        }
    }
    // The surface borrows `pixels`, so it is freed before the vector goes; the texture has its own
    // copy.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return glyph;
    glyph.texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (glyph.texture) {
        glyph.width = width;
        glyph.height = height;
        SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(glyph.texture, SDL_ScaleModeLinear);
    }
    return glyph;
}

void SdlFont::Sweep() {
    ++_sweep;
    std::set<int> inUse;
    for (auto it = _glyphs.begin(); it != _glyphs.end();) {
        // A glyph last drawn at sweep 100 is kept through sweep 160 and dropped at 161.
        if (_sweep - it->second.lastUsed <= KEEP_SWEEPS) {
            inUse.insert(it->first.first);
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = _glyphs.erase(it);
    }
    for (auto it = _sizes.begin(); it != _sizes.end();) {
        if (inUse.count(it->first)) {
            ++it;
            continue;
        }
        // Which size is active afterwards does not matter, as FaceAt activates one before each
        // use.
        if (it->second) FT_Done_Size(it->second);
        it = _sizes.erase(it);
    }
}

// Both faces and the measured advances stay, so layout is unchanged and the next draw only opens
// its sizes again.
void SdlFont::ForgetGlyphs() {
    FreeGlyphs();
    for (auto& [pixelSize, size] : _sizes)
        if (size) FT_Done_Size(size);
    _sizes.clear();
}

// Leaves _sizes alone, so a full cache can be emptied in GlyphAt without setting up each size
// again.
void SdlFont::FreeGlyphs() {
    for (auto& [key, glyph] : _glyphs)
        if (glyph.texture) SDL_DestroyTexture(glyph.texture);
    _glyphs.clear();
}

}  // namespace pw
