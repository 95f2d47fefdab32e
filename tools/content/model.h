// 3D models for the AR flashcards, made from a word's picture: the picture's outline
// extruded into a thick shape, the picture on its front and back, its sides in one
// colour. The result is a mesh file of the pack (platform/res/mesh.h's format).
//
// The outline follows the picture's opaque pixels on a grid of cells (a cell is solid
// when most of it is opaque), so a bare picture (no card behind it) gives the shape of
// the thing drawn. The model stands in its own space with its middle at the origin,
// `size` wide and high for a square picture, `depth` thick along z, its front facing
// -z (towards a camera that looks along +z).
#pragma once

#include <optional>
#include <string>

#include "image.h"

namespace pw::content {

struct ModelShape {
    double size = 0.25;          // width of a square picture, model units
    double depth = 0.08;         // thickness: a third of the width, a solid shape when turned
    int cells = 96;              // grid cells across the picture: steps too fine to see
    std::optional<Colour> side;  // the sides' colour; default: the picture's, darker
};

// The mesh file's text; fails when the picture has no opaque cell at all.
Result<std::string> ExtrudePicture(const Image& picture, const ModelShape& shape);

}  // namespace pw::content
