#include "backends/sdl/model_painter.h"

#include <algorithm>

#include "backends/sdl/picture_textures.h"

namespace pw {

namespace {

// Clamps first, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1 stays 255.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

// Whether two triangles draw the same pixels (depth only orders them, and which
// object they came from does not matter).
bool SameDrawing(const ModelTriangle& a, const ModelTriangle& b) {
    return a.corners == b.corners && a.uv == b.uv && a.color == b.color && a.opacity == b.opacity &&
           a.picture == b.picture;
}

}  // namespace

bool ModelPainter::Shows(const std::vector<ModelTriangle>& triangles, const Letterbox& box) const {
    // With nothing to draw before or now, the letterbox makes no difference, so a resized window
    // still counts as unchanged.
    if (triangles.empty() && _painted.empty()) return true;
    return box == _paintedBox && std::equal(triangles.begin(), triangles.end(), _painted.begin(),
                                            _painted.end(), SameDrawing);
}

void ModelPainter::Paint(std::vector<ModelTriangle> triangles, const Letterbox& box) {
    const Rect screen = box.screen();
    SDL_Rect clip{static_cast<int>(screen.x), static_cast<int>(screen.y),
                  static_cast<int>(screen.width), static_cast<int>(screen.height)};
    SDL_RenderSetClipRect(_renderer, &clip);
    // Plain sides and their soft edges blend; pictures blend by their own mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_Texture* texture = nullptr;
    const std::string* picture = nullptr;
    auto flush = [&] {
        if (!_batch.empty())
            SDL_RenderGeometry(_renderer, texture, _batch.data(), static_cast<int>(_batch.size()),
                               nullptr, 0);
        _batch.clear();
    };
    bool odd = false;
    for (const ModelTriangle& t : triangles) {
        odd = !odd;
        if (!picture || *picture != t.picture) {
            flush();
            picture = &t.picture;
            texture = t.picture.empty() ? nullptr : _pictures.Get(t.picture);
        }
        for (int k = 0; k < 3; ++k) {
            SDL_Color c{Byte(t.color.r), Byte(t.color.g), Byte(t.color.b),
                        Byte(t.color.a * t.opacity[k])};
            // SDL's software renderer takes two same-coloured triangles in a row for a
            // rectangle when they nearly make one, and then draws one of them not at all
            // (a hole in a turned model). So plain sides in a row differ by one level of
            // red, which no eye sees, and each picture's triangle goes alone (below):
            // a picture drawn in one colour is drawn fastest.
            if (odd && !texture) c.r ^= 1;
            Vector2 p = box.ToOutput(t.corners[k]);
            _batch.push_back({{p.x, p.y}, c, {t.uv[k].x, t.uv[k].y}});
        }
        if (texture) flush();
    }
    flush();
    SDL_RenderSetClipRect(_renderer, nullptr);
    _painted = std::move(triangles);
    _paintedBox = box;
}

}  // namespace pw
