// A mesh renderer: draws its mesh (mesh.h) at its object's world placement through the
// main camera, the mesh's faces showing `picture` and its sides in the mesh's side
// colour, both tinted by `color`. A switched-off renderer, or one on an inactive
// object, draws nothing. Backends get the triangles from BuildModelDrawList.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/res/mesh.h"
#include "platform/res/picture.h"

namespace pw {

class Camera;

class MeshRenderer final : public Typed<MeshRenderer, Component> {
  public:
    static constexpr std::string_view TYPE = "MeshRenderer";

    bool enabled = true;
    MeshRef mesh;
    PictureRef picture;
    Color color;

    std::string_view DumpKey() const override { return "renderer"; }
    void Describe(Describer& d) override;
};

// One triangle on the screen: corners in reference pixels (y down) with their picture
// coordinates, its depth (distance from the camera, for sorting), its colour and how
// much of that colour's opacity each corner has; an empty `picture` means a plain
// colour.
struct ModelTriangle {
    std::array<Vector2, 3> corners;
    std::array<Vector2, 3> uv;
    float depth = 0;
    Color color;
    std::array<float, 3> opacity{1, 1, 1};
    std::string picture;
    const GameObject* source = nullptr;
};

// The triangles of every live renderer seen by `camera`, farthest first, so that
// drawing them in order paints nearer ones over farther ones. Triangles facing away
// from the camera, or with a corner behind its near plane, are left out. Sides are
// shaded by how squarely they face the camera, so a model's thickness reads. Where a
// side shows its edge against what lies behind it (its neighbour faces away), a strip
// `soften` reference pixels wide fades from its colour to nothing outside that edge,
// so edges are smooth rather than stair-stepped pixels; pass about one output pixel.
std::vector<ModelTriangle> BuildModelDrawList(const Camera& camera, float soften = 1);

}  // namespace pw
