// The pack's literacy font, through FreeType: real glyph metrics for laying out labels,
// and glyph textures for drawing them. Labels are Latin text drawn a glyph at a time, so
// no shaping engine is needed.
//
// Layout measures at one size (MEASURE_SIZE, unhinted) and scales, so that a label's
// layout depends on its font size alone, never on the window: link boxes and word
// splits come out the same at every window size. Drawing renders each glyph at the
// size it is shown in output pixels and places it in the glyph box the layout made,
// top at the line's top, which is where the font's ascent line is.
#pragma once

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/result.h"
#include "platform/ui/text_measurer.h"

namespace pw {

class Backend;
class PackFile;

class SdlFont final : public TextMeasurer {
  public:
    static constexpr int MEASURE_SIZE = 64;

    struct Glyph {
        SDL_Texture* texture = nullptr;  // white on transparent; null: nothing to draw
        int width = 0, height = 0;       // pixels at the size it was made for
        long long lastUsed = 0;          // the sweep it was last drawn in
    };

    SdlFont() = default;
    ~SdlFont() override;
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    // Loads the font that the pack's pack.json names as "literacy", or says in one line
    // why there is none (labels then keep the fixed glyph box and are not drawn). It
    // writes no log line itself, so that it can run on a thread of its own while the
    // window opens.
    Result<> Load(Backend& backend);
    bool loaded() const { return _measure.face != nullptr; }

    float Advance(char32_t character, float fontSize) const override;
    float LineHeight(float fontSize) const override;

    // The glyph at `pixelSize`, made on first use; null texture for unseen glyphs.
    const Glyph& GlyphAt(SDL_Renderer* renderer, char32_t character, int pixelSize);
    // Frees every glyph texture (before the renderer goes).
    void FreeGlyphs();
    // Frees every glyph and the sizes they were drawn at (a new scene).
    void ForgetGlyphs();
    // Frees the glyphs not drawn in the last KEEP_SWEEPS sweeps, and the font opened at
    // sizes none of the glyphs kept has: a label that grows in or pulses leaves glyphs
    // at every size it passed through, which no later frame draws.
    void Sweep();
    static constexpr int KEEP_SWEEPS = 60;
    std::size_t glyphsHeld() const { return _glyphs.size(); }
    std::size_t sizesOpen() const { return _sizes.size(); }

  private:
    // The font file opened at one size, with the reader FreeType reads it through.
    struct Face {
        FT_Face face = nullptr;
        std::unique_ptr<FT_StreamRec> stream;
    };
    // A face of the font file at `pixelSize`; its face is null if it does not open.
    Face OpenFace(int pixelSize, FT_Error& error);
    // The drawing face, its size set to `pixelSize`; null if the font does not open.
    FT_Face FaceAt(int pixelSize);

    // The font file, which FreeType reads from for as long as a face lives: kept open in
    // the pack and read as FreeType asks (it reads a fraction of it), or, from a backend
    // that cannot keep files open, its bytes.
    std::shared_ptr<PackFile> _file;
    std::string _bytes;
    FT_Library _library = nullptr;
    Face _measure;
    float _lineSkip = 0;                          // at MEASURE_SIZE
    mutable std::map<char32_t, float> _advances;  // at MEASURE_SIZE
    // One face draws at every size: each size its own scaling (FT_Size), all of them
    // sharing the face's tables and its one glyph slot.
    Face _draw;
    bool _drawTried = false;
    std::map<int, FT_Size> _sizes;  // null: the font does not scale to it
    std::map<std::pair<int, char32_t>, Glyph> _glyphs;
    long long _sweep = 0;
};

}  // namespace pw
