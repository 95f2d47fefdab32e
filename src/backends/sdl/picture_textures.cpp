#include "backends/sdl/picture_textures.h"

#include <algorithm>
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

namespace {

// How often a `width` x `height` picture drawn `drawnWidth` x `drawnHeight` may be halved.
// Drawn tinier than MIN_SIDE, a picture is most likely growing in (a scale tween's
// start): it is kept as small as it may be, since most stop well below their file's
// size (a lesson button's picture), and one that grows past that is decoded again once,
// whole (Find).
int Halvings(int width, int height, int drawnWidth, int drawnHeight) {
    if (drawnWidth <= 0 || drawnHeight <= 0) return 0;  // drawn at its own size
    int k = 0;
    while (k < PictureTextures::MAX_HALVINGS) {
        const int w = width >> (k + 1), h = height >> (k + 1);
        if (w < std::max(drawnWidth, PictureTextures::MIN_SIDE) ||
            h < std::max(drawnHeight, PictureTextures::MIN_SIDE))
            break;
        ++k;
    }
    return k;
}

// Half the size, each pixel the mean of four, colours weighted by their alpha so that
// transparent pixels lend no colour to an edge.
void Halve(RgbaPixels& p) {
    const int w = p.width / 2, h = p.height / 2;
    std::vector<uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    const std::size_t stride = static_cast<std::size_t>(p.width) * 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = p.bytes.data() + (2 * y) * stride + 8 * x;
            const uint8_t* quad[4] = {a, a + 4, a + stride, a + stride + 4};
            unsigned alpha = 0, c[3] = {0, 0, 0};
            for (const uint8_t* q : quad) {
                alpha += q[3];
                for (int k = 0; k < 3; ++k)
                    c[k] += q[k] * q[3];
            }
            uint8_t* o = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            for (int k = 0; k < 3; ++k)
                o[k] = static_cast<uint8_t>(alpha ? (c[k] + alpha / 2) / alpha : 0);
            o[3] = static_cast<uint8_t>((alpha + 2) / 4);
        }
    p.width = w;
    p.height = h;
    p.bytes = std::move(out);
}

}  // namespace

const PictureTextures::Entry& PictureTextures::Find(std::string_view name, int drawnWidth,
                                                    int drawnHeight) {
    auto it = _textures.find(name);
    if (it != _textures.end()) {
        Entry& held = it->second;
        held.lastUsed = _sweep;
        // Kept smaller than it is drawn now: decoded again, as large as it needs.
        // (A pixel or two more is rounding: a side's ceiling, a tween's last steps.)
        const bool tooSmall =
            held.texture && held.servesWidth > 0 &&
            (drawnWidth > held.servesWidth + SLACK || drawnHeight > held.servesHeight + SLACK);
        if (!tooSmall) {
            held.drawnWidth = drawnWidth;
            held.drawnHeight = drawnHeight;
            return held;
        }
    }
    const bool grew = it != _textures.end() && it->second.texture;
    const int regrowths = grew ? it->second.regrowths + (it->second.taken ? 1 : 0) : 0;
    std::string key(name);
    const std::string file = key + ".png";
    // Grown past the size it was held at, it is likely still growing: whole, so that it
    // is not decoded at each step (a copy at the size it settles at is taken over then).
    Entry entry = MakeTexture(key, DecodeBytes(file, _backend.ReadPackFile(file)),
                              grew ? 0 : drawnWidth, grew ? 0 : drawnHeight);
    entry.lastUsed = _sweep;
    entry.regrowths = regrowths;
    entry.drawnWidth = drawnWidth;
    entry.drawnHeight = drawnHeight;
    if (it != _textures.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it->second = entry;
        return it->second;
    }
    return _textures.emplace(std::move(key), entry).first->second;
}

bool PictureTextures::TakeSettledCopy(std::string_view name, SDL_Texture* from,
                                      SDL_Texture* smaller, int w, int h) {
    auto it = _textures.find(name);
    if (it == _textures.end() || it->second.texture != from ||
        it->second.regrowths >= MAX_REGROWTHS)
        return false;
    SDL_DestroyTexture(from);
    Entry& e = it->second;
    e.texture = smaller;
    e.width = w;
    e.height = h;
    // What it is drawn in now (a kept aspect draws the copy inside that box).
    e.servesWidth = std::max(e.drawnWidth, w);
    e.servesHeight = std::max(e.drawnHeight, h);
    e.taken = true;
    return true;
}

void PictureTextures::MarkShown(std::string_view name) {
    if (auto it = _textures.find(name); it != _textures.end()) it->second.lastUsed = _sweep;
}

void PictureTextures::Sweep() {
    ++_sweep;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (_sweep - it->second.lastUsed <= KEEP_DRAWS) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = _textures.erase(it);
    }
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

PictureTextures::Entry PictureTextures::MakeTexture(const std::string& name, Decoded decoded,
                                                    int drawnWidth, int drawnHeight) {
    if (!decoded.problem.empty()) {
        Log::Line(decoded.problem);
        return {};
    }
    ++_decodes;
    RgbaPixels& pixels = decoded.pixels;
    Entry entry = decoded.entry;
    // A uniform picture is drawn as a filled rectangle: its size does not matter.
    entry.halvings = Halvings(pixels.width, pixels.height, drawnWidth, drawnHeight);
    for (int k = 0; k < entry.halvings; ++k)
        Halve(pixels);
    if (entry.halvings > 0) {
        entry.servesWidth = pixels.width;
        entry.servesHeight = pixels.height;
    }
    entry.width = pixels.width;
    entry.height = pixels.height;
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
