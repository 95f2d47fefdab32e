// Draws the 3D models' triangles (mesh_renderer.h's list, farthest first) into the
// window, letterboxed, through SDL's geometry call, so that the software renderer draws
// them too. Runs of triangles with the same picture go in one call.
#pragma once

#include <SDL.h>

#include <vector>

#include "backends/sdl/letterbox.h"
#include "platform/space/mesh_renderer.h"

namespace pw {

class PictureTextures;

class ModelPainter {
  public:
    ModelPainter(SDL_Renderer* renderer, PictureTextures& pictures)
        : _renderer(renderer), _pictures(pictures) {}

    // Draws `triangles` and keeps them as what was painted last.
    void Paint(std::vector<ModelTriangle> triangles, const Letterbox& box);
    // Whether painting `triangles` now would give what the last Paint gave (none painted
    // yet is an empty list).
    bool Shows(const std::vector<ModelTriangle>& triangles, const Letterbox& box) const;
    // Nothing of the models shows any more (the screen has none).
    void Forget() { _painted.clear(); }

  private:
    SDL_Renderer* _renderer;
    PictureTextures& _pictures;
    std::vector<SDL_Vertex> _batch;
    std::vector<ModelTriangle> _painted;
    Letterbox _paintedBox;
};

}  // namespace pw
