// Feeds arbitrary text to the mesh reader: it either names the fault or gives a mesh
// whose every triangle names vertices it has.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/res/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto mesh = pw::ParseMesh("fuzz", text);
    if (!mesh) return 0;
    const pw::Mesh& m = *mesh.Value();
    if (m.faces.size() % 3 != 0 || m.sides.size() % 3 != 0) __builtin_trap();
    for (uint32_t i : m.faces)
        if (i >= m.vertices.size()) __builtin_trap();
    for (uint32_t i : m.sides)
        if (i >= m.vertices.size()) __builtin_trap();
    return 0;
}
