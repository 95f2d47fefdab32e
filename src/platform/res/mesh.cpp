/*
 * Turns the JSON text of a mesh into a checked, shared, read-only Mesh, or an error naming the
 * faulty entry. Vertices are read first because their count bounds both triangle lists, and the
 * neighbour table is built last, from side indices already known to be valid. The first fault ends
 * the read, so a partly filled mesh is never returned.
 */
#include "platform/res/mesh.h"

#include <unordered_map>

namespace pw {

namespace {

// A null list leaves `out` empty and succeeds, which is how a mesh may leave out its faces or its
// sides.
Result<> ReadIndices(const Json& j, std::size_t vertexCount, std::vector<uint32_t>& out,
                     const char* what) {
    if (j.is_null()) return {};
    if (!j.is_array() || j.size() % 3 != 0)
        return Fail(std::string(what) + ": expected an array of whole triangles (3 indices each)");
    for (std::size_t i = 0; i < j.size(); ++i) {
        // The bound is tested on the 64-bit value, before the narrowing to 32 bits, so a huge
        // index cannot wrap into a valid one.
        if (!j[i].is_number_unsigned() || j[i].get<uint64_t>() >= vertexCount)
            return Fail(std::string(what) + "[" + std::to_string(i) +
                        "]: not the index of a vertex");
        out.push_back(j[i].get<uint32_t>());
    }
    return {};
}

void FindNeighbours(Mesh& mesh) {
    const std::vector<uint32_t>& s = mesh.sides;
    mesh.sideNeighbours.assign(s.size(), -1);
    // An edge seen from its two triangles runs opposite ways: a -> b in one, b -> a in
    // the other.
    std::unordered_map<uint64_t, uint32_t> edges;
    auto key = [](uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; };
    // i - i % 3 is the first corner of the triangle and (i % 3 + 1) % 3 the next corner round it,
    // so entry 5 pairs with entry 3. If two triangles run the same edge the same way, emplace
    // keeps the first.
    for (uint32_t i = 0; i < s.size(); ++i)
        edges.emplace(key(s[i], s[i - i % 3 + (i % 3 + 1) % 3]), i);
    // With sides 0,1,2, 2,1,3, entry 1 is the edge 1 -> 2; its reverse 2 -> 1 is entry 3, so the
    // neighbour is triangle 3 / 3 = 1.
    for (uint32_t i = 0; i < s.size(); ++i) {
        auto it = edges.find(key(s[i - i % 3 + (i % 3 + 1) % 3], s[i]));
        if (it != edges.end()) mesh.sideNeighbours[i] = static_cast<int32_t>(it->second / 3);
    }
}

}  // namespace

Result<MeshRef> ParseMesh(std::string_view name, std::string_view text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        return Fail("not a JSON object");
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::string(name);
    const Json& vertices = j.contains("vertices") ? j["vertices"] : Json();
    if (!vertices.is_array()) {
        return Fail("vertices: expected an array");
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Json& v = vertices[i];
        bool ok = v.is_array() && v.size() == 5;
        // Testing `ok` first keeps v[k] from being indexed when v is not an array of five.
        for (std::size_t k = 0; ok && k < 5; ++k)
            ok = v[k].is_number() && std::isfinite(v[k].get<double>());
        if (!ok) {
            return Fail("vertices[" + std::to_string(i) + "]: expected [x, y, z, u, v]");
        }
        mesh->vertices.push_back({{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()},
                                  {v[3].get<float>(), v[4].get<float>()}});
    }
    const std::size_t n = mesh->vertices.size();
    if (auto faces = ReadIndices(j.value("faces", Json()), n, mesh->faces, "faces"); !faces)
        return faces.Error();
    if (auto sides = ReadIndices(j.value("sides", Json()), n, mesh->sides, "sides"); !sides)
        return sides.Error();
    if (j.contains("sideColor")) {
        const Json& c = j["sideColor"];
        bool ok = c.is_array() && c.size() == 4;
        for (std::size_t k = 0; ok && k < 4; ++k)
            ok = c[k].is_number() && c[k].get<double>() >= 0 && c[k].get<double>() <= 1;
        if (!ok) {
            return Fail("sideColor: expected [r, g, b, a], each from 0 to 1");
        }
        mesh->sideColor = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                           c[3].get<float>()};
    }
    FindNeighbours(*mesh);
    return MeshRef(std::move(mesh));
}

}  // namespace pw
