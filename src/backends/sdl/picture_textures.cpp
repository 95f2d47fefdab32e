#include "backends/sdl/picture_textures.h"

#include <cstring>

#include "backends/sdl/png_codec.h"
#include "platform/backend.h"
#include "platform/core/log.h"

namespace pw {

// A decoded picture: its pixels in the texture's byte order and what drawing may skip,
// or the log line that says why it is not drawn.
struct PictureTextures::Decoded {
    RgbaPixels pixels;
    Entry entry;  // without its texture
    std::string problem;
};

const PictureTextures::Entry& PictureTextures::Find(std::string_view name) {
    if (auto it = _textures.find(name); it != _textures.end()) return it->second;
    std::string key(name);
    const std::string file = key + ".png";
    Entry entry = MakeTexture(key, DecodeBytes(file, _backend.ReadPackFile(file)));
    return _textures.emplace(std::move(key), entry).first->second;
}

PictureTextures::Decoded PictureTextures::DecodeBytes(std::string file,
                                                      std::optional<std::string> bytes) {
    Decoded d;
    if (!bytes) {
        d.problem = "Picture not drawn: " + file + " is not in the content pack.";
        return d;
    }

    // In the renderer's own layout (ARGB8888 is B, G, R, A in memory on the machines we
    // run on), so that drawing copies pixels without converting them, which is the
    // software renderer's fast blending path.
    auto decoded = PngCodec::Decode(*bytes, PngCodec::ByteOrder::Bgra);
    if (!decoded) {
        d.problem =
            "Picture not drawn: " + file + " does not decode (" + decoded.Error().Line() + ").";
        return d;
    }
    d.pixels = std::move(decoded.Value());
    Entry& e = d.entry;
    const uint8_t* first = d.pixels.bytes.data();
    uint32_t firstPixel;
    std::memcpy(&firstPixel, first, 4);
    bool opaque = true, uniform = true;
    for (std::size_t i = 0; i < d.pixels.bytes.size(); i += 4) {
        uint32_t px;
        std::memcpy(&px, first + i, 4);
        opaque &= first[i + 3] == 255;
        uniform &= px == firstPixel;
    }
    e.opaque = opaque;
    e.uniform = uniform;
    e.b = first[0];
    e.g = first[1];
    e.r = first[2];
    e.a = first[3];
    return d;
}

PictureTextures::Entry PictureTextures::MakeTexture(const std::string& name, Decoded decoded) {
    if (!decoded.problem.empty()) {
        Log::Line(decoded.problem);
        return {};
    }
    ++_decodes;
    const RgbaPixels& pixels = decoded.pixels;
    Entry entry = decoded.entry;
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_BGRA32,
                                             SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!texture || SDL_UpdateTexture(texture, nullptr, pixels.bytes.data(), pixels.width * 4)) {
        Log::Line("Picture not drawn: " + name + ".png (" + SDL_GetError() + ").");
        if (texture) SDL_DestroyTexture(texture);
        return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry.texture = texture;
    return entry;
}

void PictureTextures::Clear() {
    for (auto& [name, entry] : _textures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    _textures.clear();
}

}  // namespace pw
