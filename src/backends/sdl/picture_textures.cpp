#include "backends/sdl/picture_textures.h"

#include "backends/sdl/png_codec.h"
#include "platform/backend.h"
#include "platform/core/log.h"

namespace pw {

const PictureTextures::Entry& PictureTextures::Find(std::string_view name) {
    if (auto it = _textures.find(name); it != _textures.end()) return it->second;
    std::string key(name);
    Entry entry = Decode(key);
    return _textures.emplace(std::move(key), entry).first->second;
}

PictureTextures::Entry PictureTextures::Decode(const std::string& name) {
    const std::string file = name + ".png";
    auto bytes = _backend.ReadPackFile(file);
    if (!bytes) {
        Log::Line("Picture not drawn: " + file + " is not in the content pack.");
        return {};
    }
    std::string error;
    RgbaPixels pixels = PngCodec::Decode(*bytes, error);
    if (pixels.empty()) {
        Log::Line("Picture not drawn: " + file + " does not decode (" + error + ").");
        return {};
    }
    ++_decodes;
    Entry entry;
    entry.opaque = entry.uniform = true;
    const uint8_t* first = pixels.bytes.data();
    for (std::size_t i = 0; i < pixels.bytes.size(); i += 4) {
        const uint8_t* px = first + i;
        entry.opaque = entry.opaque && px[3] == 255;
        entry.uniform = entry.uniform && px[0] == first[0] && px[1] == first[1] &&
                        px[2] == first[2] && px[3] == first[3];
    }
    entry.r = first[0];
    entry.g = first[1];
    entry.b = first[2];
    entry.a = first[3];
    // In the renderer's own layout, so that drawing copies pixels without converting
    // them (the software renderer's fast blending path).
    std::vector<uint8_t> native(pixels.bytes.size());
    SDL_ConvertPixels(pixels.width, pixels.height, SDL_PIXELFORMAT_RGBA32, pixels.bytes.data(),
                      pixels.width * 4, SDL_PIXELFORMAT_ARGB8888, native.data(), pixels.width * 4);
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!texture || SDL_UpdateTexture(texture, nullptr, native.data(), pixels.width * 4)) {
        Log::Line("Picture not drawn: " + file + " (" + SDL_GetError() + ").");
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
