#include "backends/sdl/picture_textures.h"

#include "backends/sdl/png_codec.h"
#include "platform/backend.h"
#include "platform/core/log.h"

namespace pw {

SDL_Texture* PictureTextures::Get(std::string_view name) {
    if (auto it = _textures.find(name); it != _textures.end()) return it->second;
    std::string key(name);
    SDL_Texture* texture = Decode(key);
    _textures.emplace(std::move(key), texture);
    return texture;
}

SDL_Texture* PictureTextures::Decode(const std::string& name) {
    const std::string file = name + ".png";
    auto bytes = _backend.ReadPackFile(file);
    if (!bytes) {
        Log::Line("Picture not drawn: " + file + " is not in the content pack.");
        return nullptr;
    }
    std::string error;
    RgbaPixels pixels = PngCodec::Decode(*bytes, error);
    if (pixels.empty()) {
        Log::Line("Picture not drawn: " + file + " does not decode (" + error + ").");
        return nullptr;
    }
    ++_decodes;
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!texture || SDL_UpdateTexture(texture, nullptr, pixels.bytes.data(), pixels.width * 4)) {
        Log::Line("Picture not drawn: " + file + " (" + SDL_GetError() + ").");
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void PictureTextures::Clear() {
    for (auto& [name, texture] : _textures)
        if (texture) SDL_DestroyTexture(texture);
    _textures.clear();
}

}  // namespace pw
