// The pictures of the pack as textures, decoded when first drawn and freed when no
// longer shown.
//
// A picture is decoded the first time something draws it. After every frame drawn (and
// now and then at rest), the backend marks the pictures its draw list shows and sweeps:
// a picture neither drawn nor shown in the last KEEP_DRAWS sweeps is freed (a quiz's
// past questions, a story's past steps), and decoded again should it come back. A scene load frees
// them all (only the audio service outlives a scene, and it shows no pictures). A picture that is
// missing or does not decode writes one log line and is drawn as nothing until it is
// swept or the next scene tries again.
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
        long long lastUsed = 0;              // the sweep it was last drawn or shown in
        int width = 0, height = 0;           // the texture's: the file's, or halved
        int halvings = 0;                    // how often the file's size was halved
        // Held smaller than the file (halved, or a settled copy taken over): drawn larger
        // than this, it is decoded again (0: held at the file's size).
        int servesWidth = 0, servesHeight = 0;
        int drawnWidth = 0, drawnHeight = 0;  // as last asked for
        bool taken = false;                   // held as a settled copy taken over
        int regrowths = 0;                    // times it was taken over, then drawn larger
    };
    // A picture drawn at half its size or less, and at MIN_SIDE pixels or more, is kept
    // at a size halved (at most MAX_HALVINGS times, never below MIN_SIDE pixels) down to
    // no less than it is drawn:
    // an 880-pixel card shown at 300 takes a ninth of the memory, looks no worse and
    // draws faster. Drawn larger later, it is decoded again at the size it needs.
    static constexpr int MAX_HALVINGS = 2;
    static constexpr int MIN_SIDE = 128;
    // Sweeps that a picture out of sight is kept for: one that goes and comes back
    // within a second of drawing (a blinking hint, a pulse) is not decoded again.
    static constexpr int KEEP_DRAWS = 60;
    // Pixels a picture held smaller may be drawn larger by before it is decoded again.
    static constexpr int SLACK = 2;
    static constexpr int MAX_REGROWTHS = 2;

    // The texture of the picture at resource path `name`, or null.
    SDL_Texture* Get(std::string_view name) { return Find(name).texture; }
    // The picture, to be drawn `drawnWidth` x `drawnHeight` window pixels (0: its own size).
    const Entry& Find(std::string_view name, int drawnWidth = 0, int drawnHeight = 0);
    // Takes over `smaller`, a copy of the picture made from its texture `from` at the
    // w x h it settled at, in place of `from` (which it frees): the picture is then held
    // at the size it is drawn. False (and `smaller` stays the caller's) when `from` is no
    // longer the picture's texture, or when the picture grew back from a smaller size
    // MAX_REGROWTHS times: one that keeps changing size is not decoded again each time.
    bool TakeSettledCopy(std::string_view name, SDL_Texture* from, SDL_Texture* smaller, int w,
                         int h);
    // The picture is shown (in the draw list, whether or not this frame repainted it).
    void MarkShown(std::string_view name);
    // Frees the pictures neither drawn nor shown in the last KEEP_DRAWS sweeps.
    void Sweep();
    void Clear();
    // Textures held now (decoded pictures).
    std::size_t size() const { return _textures.size(); }
    // Pixels of the textures held now.
    std::size_t pixelsHeld() const {
        std::size_t n = 0;
        for (const auto& [name, e] : _textures)
            n += static_cast<std::size_t>(e.width) * e.height;
        return n;
    }
    // Pictures decoded since the start, for checks that each is decoded once.
    long long decodeCount() const { return _decodes; }

  private:
    struct Decoded;
    static Decoded DecodeBytes(std::string file, std::optional<std::string> bytes);
    Entry MakeTexture(const std::string& name, Decoded decoded, int drawnWidth, int drawnHeight);

    Backend& _backend;
    SDL_Renderer* _renderer;
    std::map<std::string, Entry, std::less<>> _textures;
    long long _decodes = 0;
    long long _sweep = 0;
};

}  // namespace pw
