/*
 * Turns the mesh renderers of a scene into one list of coloured screen triangles, ordered for
 * painting back to front. BuildModelDrawList walks the hierarchy with a Collector, which takes
 * each renderer's vertices to camera space and to the screen, then drops, shades and appends its
 * triangles. The finished list is sorted by depth once, across renderers, so triangles of
 * different models can interleave.
 */
#include "platform/space/mesh_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/space/camera.h"

namespace pw {

void MeshRenderer::Describe(Describer& d) {
    d.Field("enabled", enabled);
    d.Field("mesh", mesh);
    d.Field("picture", picture);
    d.Field("color", color);
}

namespace {

// `view` and `screen` are scratch space reused from one renderer to the next. They match only the
// mesh that Add is working on, so Emit must run after Add has filled them and with that same mesh.
struct Collector {
    const Camera& camera;
    Matrix4x4 toView;
    std::vector<ModelTriangle>& out;
    std::vector<Vector3> view;  // the renderer's vertices in camera space
    std::vector<Vector2> screen;

    // Needs a renderer with a mesh, which Walk checks. Vertices are projected once here, however
    // many triangles share them; those behind the camera get meaningless screen points, but Emit
    // drops their triangles.
    void Add(const MeshRenderer& r) {
        const Mesh& mesh = *r.mesh;
        Matrix4x4 toCamera = toView * r.transform().localToWorldMatrix();
        view.resize(mesh.vertices.size());
        screen.resize(mesh.vertices.size());
        for (std::size_t i = 0; i < view.size(); ++i) {
            view[i] = toCamera.MultiplyPoint3x4(mesh.vertices[i].position);
            screen[i] = camera.ViewToScreenPoint(view[i]);
        }
        Emit(r, mesh, mesh.faces, false);
        Emit(r, mesh, mesh.sides, true);
    }

    void Emit(const MeshRenderer& r, const Mesh& mesh, const std::vector<uint32_t>& indices,
              bool side) {
        // One or two leftover indices at the end are ignored.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3 a = view[indices[i]], b = view[indices[i + 1]], c = view[indices[i + 2]];
            if (a.z < camera.nearClipPlane || b.z < camera.nearClipPlane ||
                c.z < camera.nearClipPlane)
                continue;
            // Clockwise from the front in this left-handed space: the normal points back
            // at the viewer when it has a negative dot with the view direction.
            Vector3 normal = Cross(b - a, c - a);
            Vector3 centre = (a + b + c) * (1.0f / 3);
            // The camera sits at the origin of this space, so `centre` is also the view direction.
            // Corners (0,0,5), (0,1,5), (1,0,5) give the normal (0,0,-1) and facing -5, so they
            // are drawn. A triangle without area gives 0 and is skipped, which also keeps the
            // division for `square` below away from zero.
            float facing = Dot(normal, centre);
            if (facing >= 0) continue;
            ModelTriangle t;
            const uint32_t idx[3] = {indices[i], indices[i + 1], indices[i + 2]};
            for (int k = 0; k < 3; ++k) {
                t.corners[k] = screen[idx[k]];
                t.uv[k] = mesh.vertices[idx[k]].uv;
            }
            t.depth = centre.Magnitude();
            t.source = r.gameObject();
            if (side) {
                // The cosine of the angle between the side and the viewer: 1 when squarely faced,
                // near 0 when edge-on. At 60 degrees it is 0.5, so the light is 0.55 + 0.225 =
                // 0.775.
                float square = -facing / (normal.Magnitude() * centre.Magnitude());
                float light = 0.55f + 0.45f * square;
                t.color = {mesh.sideColor.r * r.color.r * light,
                           mesh.sideColor.g * r.color.g * light,
                           mesh.sideColor.b * r.color.b * light, mesh.sideColor.a * r.color.a};
            } else {
                t.color = r.color;
                if (r.picture) t.picture = r.picture->name;
            }
            out.push_back(std::move(t));
        }
    }

    void Walk(const GameObject& o) {
        if (!o.activeSelf() || o.isDestroyed()) return;
        for (const auto& c : o.components())
            if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->enabled && r->mesh) Add(*r);
        for (const auto& child : o.children())
            Walk(*child);
    }
};

}  // namespace

std::vector<ModelTriangle> BuildModelDrawList(const Camera& camera) {
    std::vector<ModelTriangle> out;
    // The scene is the one that holds the camera's object, not necessarily the current runtime; a
    // camera without an object gives an empty list.
    Runtime* rt = camera.gameObject() ? camera.gameObject()->runtime() : nullptr;
    if (!rt) return out;
    Collector collector{camera, camera.worldToCameraMatrix(), out, {}, {}};
    for (GameObject* root : rt->Roots())
        collector.Walk(*root);
    // Stable, so triangles at equal depth keep the hierarchy's order, and a mesh's faces stay
    // before its sides.
    std::stable_sort(out.begin(), out.end(), [](const ModelTriangle& a, const ModelTriangle& b) {
        return a.depth > b.depth;
    });
    return out;
}

}  // namespace pw
