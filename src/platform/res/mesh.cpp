#include "platform/res/mesh.h"

namespace pw {

namespace {

bool ReadIndices(const Json& j, std::size_t vertexCount, std::vector<uint32_t>& out,
                 const char* what, std::string& problem) {
    if (j.is_null()) return true;
    if (!j.is_array() || j.size() % 3 != 0) {
        problem = std::string(what) + ": expected an array of whole triangles (3 indices each)";
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number_unsigned() || j[i].get<uint64_t>() >= vertexCount) {
            problem = std::string(what) + "[" + std::to_string(i) + "]: not the index of a vertex";
            return false;
        }
        out.push_back(j[i].get<uint32_t>());
    }
    return true;
}

}  // namespace

MeshRef ParseMesh(std::string_view name, std::string_view text, std::string& problem) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problem = "not a JSON object";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::string(name);
    const Json& vertices = j.contains("vertices") ? j["vertices"] : Json();
    if (!vertices.is_array()) {
        problem = "vertices: expected an array";
        return nullptr;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Json& v = vertices[i];
        bool ok = v.is_array() && v.size() == 5;
        for (std::size_t k = 0; ok && k < 5; ++k)
            ok = v[k].is_number() && std::isfinite(v[k].get<double>());
        if (!ok) {
            problem = "vertices[" + std::to_string(i) + "]: expected [x, y, z, u, v]";
            return nullptr;
        }
        mesh->vertices.push_back({{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()},
                                  {v[3].get<float>(), v[4].get<float>()}});
    }
    const std::size_t n = mesh->vertices.size();
    if (!ReadIndices(j.value("faces", Json()), n, mesh->faces, "faces", problem) ||
        !ReadIndices(j.value("sides", Json()), n, mesh->sides, "sides", problem))
        return nullptr;
    if (j.contains("sideColor")) {
        const Json& c = j["sideColor"];
        bool ok = c.is_array() && c.size() == 4;
        for (std::size_t k = 0; ok && k < 4; ++k)
            ok = c[k].is_number() && c[k].get<double>() >= 0 && c[k].get<double>() <= 1;
        if (!ok) {
            problem = "sideColor: expected [r, g, b, a], each from 0 to 1";
            return nullptr;
        }
        mesh->sideColor = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                           c[3].get<float>()};
    }
    return mesh;
}

}  // namespace pw
