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

    void Paint(const std::vector<ModelTriangle>& triangles, const Letterbox& box);

  private:
    SDL_Renderer* _renderer;
    PictureTextures& _pictures;
    std::vector<SDL_Vertex> _batch;
};

}  // namespace pw
