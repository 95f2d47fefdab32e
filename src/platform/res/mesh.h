// A mesh: the triangles of a 3D model, a file of the content pack (path + ".mesh"),
// named by its resource path. The file is JSON:
//
//   { "vertices": [[x, y, z, u, v], ...],     position in model units, picture coordinates
//                                             (0..1, origin top left)
//     "faces": [i, j, k, ...],                triangles that show the renderer's picture
//     "sides": [i, j, k, ...],                triangles in the side colour
//     "sideColor": [r, g, b, a] }             0..1; white when left out
//
// Triangles wind clockwise seen from their front. Side triangles that share two corners
// (by index) are neighbours: where one of two neighbours faces the camera and the other
// does not, the model's edge runs between them. A file that does not read as such a
// mesh (an index past the vertices, a triangle list not a multiple of 3) gives no mesh
// and one log line naming the file and the fault.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/result.h"

namespace pw {

struct MeshVertex {
    Vector3 position;
    Vector2 uv;
};

struct Mesh {
    std::string name;  // the resource path, without extension
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> faces;
    std::vector<uint32_t> sides;
    Color sideColor;
    // For each corner k of each side triangle t, the side triangle across its edge from
    // corner k to k + 1 (at 3 t + k), or -1 for none.
    std::vector<int32_t> sideNeighbours;
};

using MeshRef = std::shared_ptr<const Mesh>;

// Reads a mesh file's text, or says what is wrong with it.
Result<MeshRef> ParseMesh(std::string_view name, std::string_view text);

// A mesh field is written in content as its resource path.
template <>
struct FieldTraits<MeshRef> {
    static Json ToJson(const MeshRef& v) { return v ? Json(v->name) : Json(nullptr); }
    static Result<> FromJson(MeshRef& v, const Json& j, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return Fail("expected a mesh's resource path");
        auto asset = ctx.LoadAsset<Mesh>(j.get<std::string>());
        if (!asset) return Fail("no mesh at \"" + j.get<std::string>() + "\"");
        v = std::move(asset);
        return {};
    }
};

}  // namespace pw
