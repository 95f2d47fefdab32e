#include "backends/sdl/sdl_font.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/backend.h"

namespace pw {

namespace {
// Glyph textures for the sizes in use; a label that animates its size would otherwise
// grow the cache without end.
constexpr std::size_t MAX_GLYPHS = 4096;

// An SDL reader over a pack file: each font face has its own position in the one file.
struct PackReader {
    std::shared_ptr<PackFile> file;
    Sint64 at = 0;
};

PackReader& ReaderOf(SDL_RWops* rw) {
    return *static_cast<PackReader*>(rw->hidden.unknown.data1);
}

SDL_RWops* ReadPackFileRw(std::shared_ptr<PackFile> file) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new PackReader{std::move(file)};
    rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(ReaderOf(c).file->size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        PackReader& r = ReaderOf(c);
        const auto size = static_cast<Sint64>(r.file->size());
        const Sint64 from = whence == RW_SEEK_CUR ? r.at : whence == RW_SEEK_END ? size : 0;
        if (from + offset < 0 || from + offset > size) return SDL_SetError("seek outside the file");
        r.at = from + offset;
        return r.at;
    };
    rw->read = [](SDL_RWops* c, void* out, size_t size, size_t count) -> size_t {
        PackReader& r = ReaderOf(c);
        if (size == 0) return 0;
        const auto left = static_cast<size_t>(static_cast<Sint64>(r.file->size()) - r.at);
        const size_t items = std::min(count, left / size);
        if (items == 0 ||
            !r.file->ReadAt(static_cast<size_t>(r.at), items * size, static_cast<char*>(out)))
            return 0;
        r.at += static_cast<Sint64>(items * size);
        return items;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* c) -> int {
        delete static_cast<PackReader*>(c->hidden.unknown.data1);
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

SDL_RWops* SdlFont::OpenFile() const {
    if (_file) return ReadPackFileRw(_file);
    return SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
}

SdlFont::~SdlFont() {
    FreeGlyphs();
    for (auto& [size, font] : _sizes)
        TTF_CloseFont(font);
    if (_measure) TTF_CloseFont(_measure);
    if (_ownsTtf) TTF_Quit();
}

Result<> SdlFont::Load(Backend& backend) {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            return Fail(std::string("No font engine (") + TTF_GetError() + "); text is not drawn.");
        }
        _ownsTtf = true;
    }
    std::string path;
    if (auto manifest = backend.ReadPackFile("pack.json")) {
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
    _measure = TTF_OpenFontRW(OpenFile(), 1, MEASURE_SIZE);
    if (!_measure) {
        _file.reset();
        _bytes.clear();
        return Fail("No font: " + path + " does not load (" + TTF_GetError() +
                    "); text is not drawn.");
    }
    // Unhinted, so that advances scale with the size.
    TTF_SetFontHinting(_measure, TTF_HINTING_NONE);
    _lineSkip = static_cast<float>(TTF_FontLineSkip(_measure));
    return {};
}

float SdlFont::Advance(char32_t character, float fontSize) const {
    if (!_measure) return FixedGlyphBox().Advance(character, fontSize);
    auto it = _advances.find(character);
    if (it == _advances.end()) {
        int advance = 0;
        if (TTF_GlyphMetrics32(_measure, static_cast<Uint32>(character), nullptr, nullptr, nullptr,
                               nullptr, &advance) != 0)
            advance = 0;
        it = _advances.emplace(character, static_cast<float>(advance)).first;
    }
    return it->second * fontSize / MEASURE_SIZE;
}

float SdlFont::LineHeight(float fontSize) const {
    if (!_measure) return FixedGlyphBox().LineHeight(fontSize);
    return _lineSkip * fontSize / MEASURE_SIZE;
}

TTF_Font* SdlFont::FontAt(int pixelSize) {
    if (auto it = _sizes.find(pixelSize); it != _sizes.end()) return it->second;
    TTF_Font* font = TTF_OpenFontRW(OpenFile(), 1, pixelSize);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _sizes[pixelSize] = font;
    return font;
}

const SdlFont::Glyph& SdlFont::GlyphAt(SDL_Renderer* renderer, char32_t character, int pixelSize) {
    static const Glyph none;
    if (!_measure || pixelSize <= 0) return none;
    const auto key = std::make_pair(pixelSize, character);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    if (_glyphs.size() >= MAX_GLYPHS) FreeGlyphs();
    Glyph glyph;
    if (TTF_Font* font = FontAt(pixelSize);
        font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(character))) {
        if (SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(character),
                                                             SDL_Color{255, 255, 255, 255})) {
            glyph.texture = SDL_CreateTextureFromSurface(renderer, surface);
            glyph.width = surface->w;
            glyph.height = surface->h;
            SDL_FreeSurface(surface);
            if (glyph.texture) {
                SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(glyph.texture, SDL_ScaleModeLinear);
            }
        }
    }
    return _glyphs.emplace(key, glyph).first->second;
}

void SdlFont::FreeGlyphs() {
    for (auto& [key, glyph] : _glyphs)
        if (glyph.texture) SDL_DestroyTexture(glyph.texture);
    _glyphs.clear();
}

}  // namespace pw
