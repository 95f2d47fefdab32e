#include "model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/res/mesh.h"

namespace pw::content {
namespace {

// A picture whose opaque pixels are those of `rows` ('#'), one cell a pixel.
Image PictureOf(std::vector<std::string> rows) {
    Image image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (rows[y][x] == '#') image.Blend(x, y, {1, 0, 0, 1}, 1);
    return image;
}

Vector3 Normal(const Mesh& m, const std::vector<uint32_t>& list, std::size_t i) {
    Vector3 a = m.vertices[list[i]].position, b = m.vertices[list[i + 1]].position,
            c = m.vertices[list[i + 2]].position;
    return Cross(b - a, c - a).Normalized();
}

TEST(ExtrudePicture, TheOutlineBecomesAClosedShapeWithThePictureInFrontAndBehind) {
    ModelShape shape;
    shape.size = 4;
    shape.depth = 1;
    shape.cells = 4;
    const std::vector<std::string> rows = {"##..", "###.", "....", "...."};
    Result<std::string> text = ExtrudePicture(PictureOf(rows), shape);
    ASSERT_TRUE(text.Ok()) << text.Error().problem;
    auto parsed = ParseMesh("m", text.Value());
    ASSERT_TRUE(parsed) << parsed.Error().Line();
    const MeshRef& mesh = parsed.Value();
    // Two runs, each a quad in front and behind: 8 triangles.
    ASSERT_EQ(mesh->faces.size(), 8u * 3);
    int towardsCamera = 0;
    for (std::size_t i = 0; i < mesh->faces.size(); i += 3)
        towardsCamera += Normal(*mesh, mesh->faces, i).z < -0.99f;
    EXPECT_EQ(towardsCamera, 4) << "the front faces -z, the back +z";
    // Each side faces outwards: a step along its normal leaves the shape, a step back
    // enters it. One cell is one unit, x from -2 and y from +2 at the top left.
    auto solid = [&rows](Vector3 p) {
        int c = static_cast<int>(std::floor(p.x + 2)), r = static_cast<int>(std::floor(2 - p.y));
        return r >= 0 && r < 4 && c >= 0 && c < 4 && rows[r][c] == '#';
    };
    for (std::size_t i = 0; i < mesh->sides.size(); i += 3) {
        Vector3 n = Normal(*mesh, mesh->sides, i);
        Vector3 mid =
            (mesh->vertices[mesh->sides[i]].position + mesh->vertices[mesh->sides[i + 1]].position +
             mesh->vertices[mesh->sides[i + 2]].position) *
            (1.0f / 3);
        EXPECT_NEAR(n.z, 0, 1e-5f);
        EXPECT_FALSE(solid(mid + n * 0.25f)) << "side " << i / 3;
        EXPECT_TRUE(solid(mid - n * 0.25f)) << "side " << i / 3;
    }
    // Merged edges: two tops (the step too), one bottom, one left, two rights.
    EXPECT_EQ(mesh->sides.size(), 6u * 6);
    // The picture's top left corner is the model's: uv (0, 0) at x -2, y +2.
    bool corner = false;
    for (const MeshVertex& v : mesh->vertices)
        corner |= v.uv == Vector2{0, 0} && v.position.x == -2 && v.position.y == 2;
    EXPECT_TRUE(corner);
}

TEST(ExtrudePicture, APictureWithNothingOpaqueMakesNoModel) {
    EXPECT_FALSE(ExtrudePicture(PictureOf({"..", ".."}), {}).Ok());
}

}  // namespace
}  // namespace pw::content
