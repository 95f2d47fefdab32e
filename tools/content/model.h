// 3D models for the AR flashcards, made from a word's picture: the picture's outline
// extruded into a thick shape with rounded sides, the picture on its front and back, its
// sides in one colour. The result is a mesh file of the pack (platform/res/mesh.h's
// format).
//
// The outline is where the picture's opacity crosses one half, traced on a grid of
// cells and smoothed, so a bare picture (no card behind it) gives the shape of the thing
// drawn with no stair steps. The sides are rings round that outline that bulge out a
// little between front and back, so a turned model shows a round edge rather than a
// cut slab; rings share their corners, so the renderer can find the edge a model shows
// against what lies behind it and soften it. The front and back are the picture itself
// on a quad round its opaque part: its own soft edge is the model's edge seen from the
// front. The model stands in its own space with its middle at the origin,
// `size` wide and high for a square picture, `depth` thick along z, its front facing -z
// (towards a camera that looks along +z).
#pragma once

#include <optional>
#include <string>

#include "image.h"

namespace pw::content {

struct ModelShape {
    double size = 0.25;          // width of a square picture, model units
    double depth = 0.08;         // thickness: a third of the width, a solid shape when turned
    double bulge = 0.004;        // how far the sides swell out of the outline, mid-depth
    int cells = 128;             // grid cells across the picture the outline is traced on
    int rings = 4;               // steps of the sides' round from front to back
    std::optional<Colour> side;  // the sides' colour; default: the picture's, darker
};

// The mesh file's text; fails when the picture has no opaque part at all.
Result<std::string> ExtrudePicture(const Image& picture, const ModelShape& shape);

}  // namespace pw::content
