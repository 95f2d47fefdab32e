// The pictures of the pack as textures, decoded once each and freed with their scene.
//
// A picture is decoded the first time something draws it; a scene load frees them all
// (only the audio service outlives a scene, and it shows no pictures; whatever a
// surviving object still shows is decoded again on its next draw). A picture that is
// missing or does not decode writes one log line and is drawn as nothing from then on,
// until the next scene tries again.
#pragma once

#include <SDL.h>

#include <map>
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

    // The texture of the picture at resource path `name`, or null.
    SDL_Texture* Get(std::string_view name);
    void Clear();
    // Textures held now (decoded pictures).
    std::size_t size() const { return _textures.size(); }
    // Pictures decoded since the start, for checks that each is decoded once.
    long long decodeCount() const { return _decodes; }

  private:
    SDL_Texture* Decode(const std::string& name);

    Backend& _backend;
    SDL_Renderer* _renderer;
    std::map<std::string, SDL_Texture*, std::less<>> _textures;  // null: known missing
    long long _decodes = 0;
};

}  // namespace pw
