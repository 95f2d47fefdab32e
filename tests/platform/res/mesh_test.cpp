/*
 * Feeds ParseMesh JSON text directly, so no file on disk is involved. One test reads a good mesh
 * back; the other pairs each broken text with the exact message it must give, which names the
 * field and, where one element is at fault, its index.
 */
#include "platform/res/mesh.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(Mesh, ReadsVerticesTrianglesAndSideColour) {
    // A vertex is five numbers, x, y, z and then u, v: [0,1,0,0,1] gives position (0,1,0) and uv
    // (0,1).
    auto parsed = ParseMesh("models/cube",
                            R"({"vertices": [[0,0,0,0,0],[1,0,0,1,0],[0,1,0,0,1]],
                              "faces": [0,1,2], "sides": [2,1,0], "sideColor": [1,0.5,0,1]})");
    ASSERT_TRUE(parsed) << parsed.Error().Line();
    const MeshRef& m = parsed.Value();
    EXPECT_EQ(m->name, "models/cube");
    EXPECT_EQ(m->vertices[1].position, (Vector3{1, 0, 0}));
    EXPECT_EQ(m->vertices[2].uv, (Vector2{0, 1}));
    EXPECT_EQ(m->faces, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(m->sides, (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(m->sideColor, (Color{1, 0.5f, 0, 1}));
}

TEST(Mesh, RefusesBrokenFilesSayingWhere) {
    // The sides case has a whole triangle, so it is the range check that refuses it: with one
    // vertex, index 1 at place 2 is too big.
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"faces": []})", "vertices: expected an array"},
        {R"({"vertices": [[0,0,0,0]]})", "vertices[0]: expected [x, y, z, u, v]"},
        {R"({"vertices": [[0,0,0,0,0]], "faces": [0, 0]})",
         "faces: expected an array of whole triangles (3 indices each)"},
        {R"({"vertices": [[0,0,0,0,0]], "sides": [0, 0, 1]})",
         "sides[2]: not the index of a vertex"},
        {R"({"vertices": [], "sideColor": [2, 0, 0, 1]})",
         "sideColor: expected [r, g, b, a], each from 0 to 1"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseMesh("m", c.text);
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.Error().Line(), c.problem) << c.text;
    }
}

}  // namespace
}  // namespace pw
