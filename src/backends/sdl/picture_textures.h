// The pictures of the pack as textures, decoded once each and freed with their scene.
//
// A picture is decoded the first time something draws it; a scene load frees them all
// (only the audio service outlives a scene, and it shows no pictures; whatever a
// surviving object still shows is decoded again on its next draw). A picture that is
// missing or does not decode writes one log line and is drawn as nothing from then on,
// until the next scene tries again.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

class Backend;

class PictureTextures {
  public:
    PictureTextures(Backend& backend, SDL_Renderer* renderer)
        : _backend(backend), _renderer(renderer) {}
    ~PictureTextures() { Clear(); }
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // What drawing may skip: a picture with no transparent pixel needs no blending, and
    // one of a single colour (a fade's black) is a filled rectangle.
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: missing, drawn as nothing
        bool opaque = false;
        bool uniform = false;
        uint8_t r = 0, g = 0, b = 0, a = 0;  // the colour of a uniform picture
    };

    // The texture of the picture at resource path `name`, or null.
    SDL_Texture* Get(std::string_view name) { return Find(name).texture; }
    const Entry& Find(std::string_view name);
    void Clear();
    // Textures held now (decoded pictures).
    std::size_t size() const { return _textures.size(); }
    // Pictures decoded since the start, for checks that each is decoded once.
    long long decodeCount() const { return _decodes; }

  private:
    struct Decoded;
    static Decoded DecodeBytes(std::string file, std::optional<std::string> bytes);
    Entry MakeTexture(const std::string& name, Decoded decoded);

    Backend& _backend;
    SDL_Renderer* _renderer;
    std::map<std::string, Entry, std::less<>> _textures;
    long long _decodes = 0;
};

}  // namespace pw
