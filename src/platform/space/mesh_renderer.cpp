#include "platform/space/mesh_renderer.h"

#include <algorithm>
#include <cmath>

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

struct Collector {
    const Camera& camera;
    Matrix4x4 toView;
    float soften;
    std::vector<ModelTriangle>& out;
    std::vector<Vector3> view;  // the renderer's vertices in camera space
    std::vector<Vector2> screen;
    std::vector<int> shownAt;  // each side triangle's place in `out`, or -1 when not drawn

    void Add(const MeshRenderer& r) {
        const Mesh& mesh = *r.mesh;
        Matrix4x4 toCamera = toView * r.transform().localToWorldMatrix();
        view.resize(mesh.vertices.size());
        screen.resize(mesh.vertices.size());
        for (std::size_t i = 0; i < view.size(); ++i) {
            view[i] = toCamera.MultiplyPoint3x4(mesh.vertices[i].position);
            screen[i] = camera.ViewToScreenPoint(view[i]);
        }
        const std::size_t first = out.size();
        Emit(r, mesh, mesh.faces, false);
        const std::size_t firstSide = out.size();
        shownAt.assign(mesh.sides.size() / 3, -1);
        Emit(r, mesh, mesh.sides, true);
        // A model is a slab: the face it shows lies over its sides, but for the sliver
        // they swell out by. So its faces go just after its nearest side; sorted by their
        // own middles, parts of the face would fall under the side's edge.
        float nearest = 0;
        for (std::size_t i = firstSide; i < out.size(); ++i)
            if (nearest == 0 || out[i].depth < nearest) nearest = out[i].depth;
        if (nearest > 0)
            for (std::size_t i = first; i < firstSide; ++i)
                out[i].depth = std::min(out[i].depth, nearest * (1 - 2e-6f));
        if (soften > 0 && mesh.sideNeighbours.size() == mesh.sides.size()) Soften(mesh);
    }

    // A fading strip outside each edge between a drawn side and a neighbour facing away.
    void Soften(const Mesh& mesh) {
        for (std::size_t t = 0; t < shownAt.size(); ++t) {
            if (shownAt[t] < 0) continue;
            for (int k = 0; k < 3; ++k) {
                const int32_t other = mesh.sideNeighbours[3 * t + k];
                if (other < 0 || shownAt[other] >= 0) continue;
                // Only where the neighbour faces away, not where it is cut by the near plane.
                const Vector3 a = view[mesh.sides[3 * t + k]],
                              b = view[mesh.sides[3 * t + (k + 1) % 3]];
                if (a.z < camera.nearClipPlane || b.z < camera.nearClipPlane) continue;
                const ModelTriangle from = out[shownAt[t]];  // a copy: the list grows
                const Vector2 p = from.corners[k], q = from.corners[(k + 1) % 3],
                              inside = from.corners[(k + 2) % 3];
                const Vector2 along = q - p, in = inside - p;
                const float len = std::hypot(along.x, along.y);
                if (len < 1e-6f) continue;
                Vector2 away{along.y / len, -along.x / len};
                if (away.x * in.x + away.y * in.y > 0) away = away * -1.0f;
                const Vector2 o = away * soften;
                ModelTriangle strip = from;
                // Just nearer than the side, so it is drawn right after it.
                strip.depth = from.depth * (1 - 1e-6f);
                strip.corners = {p, q, q + o};
                strip.opacity = {1, 1, 0};
                out.push_back(strip);
                strip.corners = {p, q + o, p + o};
                strip.opacity = {1, 0, 0};
                out.push_back(strip);
            }
        }
    }

    void Emit(const MeshRenderer& r, const Mesh& mesh, const std::vector<uint32_t>& indices,
              bool side) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3 a = view[indices[i]], b = view[indices[i + 1]], c = view[indices[i + 2]];
            if (a.z < camera.nearClipPlane || b.z < camera.nearClipPlane ||
                c.z < camera.nearClipPlane)
                continue;
            // Clockwise from the front in this left-handed space: the normal points back
            // at the viewer when it has a negative dot with the view direction.
            Vector3 normal = Cross(b - a, c - a);
            Vector3 centre = (a + b + c) * (1.0f / 3);
            float facing = Dot(normal, centre);
            if (facing >= 0) continue;
            if (side) shownAt[i / 3] = static_cast<int>(out.size());
            ModelTriangle t;
            const uint32_t idx[3] = {indices[i], indices[i + 1], indices[i + 2]};
            for (int k = 0; k < 3; ++k) {
                t.corners[k] = screen[idx[k]];
                t.uv[k] = mesh.vertices[idx[k]].uv;
            }
            t.depth = centre.Magnitude();
            t.source = r.gameObject();
            if (side) {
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

std::vector<ModelTriangle> BuildModelDrawList(const Camera& camera, float soften) {
    std::vector<ModelTriangle> out;
    Runtime* rt = camera.gameObject() ? camera.gameObject()->runtime() : nullptr;
    if (!rt) return out;
    Collector collector{camera, camera.worldToCameraMatrix(), soften, out, {}, {}, {}};
    for (GameObject* root : rt->Roots())
        collector.Walk(*root);
    std::stable_sort(out.begin(), out.end(), [](const ModelTriangle& a, const ModelTriangle& b) {
        return a.depth > b.depth;
    });
    return out;
}

}  // namespace pw
