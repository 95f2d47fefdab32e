#include "model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/res/mesh.h"

namespace pw::content {
namespace {

// A disc of radius r (pixels) in the middle of a side x side picture, with a soft edge.
Image Disc(int side, double r) {
    Image image(side, side);
    FillCircle(image, side / 2.0, side / 2.0, r, {1, 0, 0, 1});
    return image;
}

Vector3 Normal(const Mesh& m, const std::vector<uint32_t>& list, std::size_t i) {
    Vector3 a = m.vertices[list[i]].position, b = m.vertices[list[i + 1]].position,
            c = m.vertices[list[i + 2]].position;
    return Cross(b - a, c - a).Normalized();
}

MeshRef Extrude(const Image& picture, const ModelShape& shape) {
    Result<std::string> text = ExtrudePicture(picture, shape);
    EXPECT_TRUE(text.Ok()) << text.Error().problem;
    if (!text.Ok()) return nullptr;
    auto parsed = ParseMesh("m", text.Value());
    EXPECT_TRUE(parsed) << parsed.Error().Line();
    return parsed ? parsed.Value() : nullptr;
}

TEST(ExtrudePicture, ADiscBecomesARoundSlabWithRoundedSidesAndThePictureInFrontAndBehind) {
    ModelShape shape;
    shape.size = 64;  // one unit a pixel
    shape.depth = 8;
    shape.bulge = 1;
    shape.cells = 64;
    MeshRef mesh = Extrude(Disc(64, 24), shape);
    ASSERT_TRUE(mesh);
    // Front and back alike, the front facing -z.
    int front = 0, back = 0;
    for (std::size_t i = 0; i < mesh->faces.size(); i += 3) {
        float z = Normal(*mesh, mesh->faces, i).z;
        front += z<-0.99f, back += z> 0.99f;
    }
    EXPECT_GT(front, 0);
    EXPECT_EQ(front, back);
    EXPECT_EQ(front + back, static_cast<int>(mesh->faces.size() / 3));
    // The sides follow the disc's round edge, not a staircase of cells: every corner of
    // the rings lies within half a pixel of the circle it should, the outline at the
    // front and back (a pixel and a half inside the edge, under the picture's soft rim)
    // and the widest ring at mid-depth (swollen by the bulge).
    float widest = 0;
    for (const MeshVertex& v : mesh->vertices) {
        if (v.uv != Vector2{0, 0}) continue;  // the faces' corners carry the picture
        const float r = std::hypot(v.position.x, v.position.y);
        const float z = v.position.z / 4;  // -1 front, 1 back
        const float expected = 24 + (1 + 1.5f) * std::sqrt(std::max(0.0f, 1 - z * z)) - 1.5f;
        EXPECT_NEAR(r, expected, 0.5f) << "at z " << v.position.z;
        widest = std::max(widest, r);
    }
    EXPECT_NEAR(widest, 25, 0.5f);
    // Each side triangle faces outwards, and the sides turn from facing the camera at the
    // front to facing away at the back: a round, not a flat band.
    float mostForward = 0, mostBack = 0;
    for (std::size_t i = 0; i < mesh->sides.size(); i += 3) {
        Vector3 n = Normal(*mesh, mesh->sides, i);
        Vector3 mid =
            (mesh->vertices[mesh->sides[i]].position + mesh->vertices[mesh->sides[i + 1]].position +
             mesh->vertices[mesh->sides[i + 2]].position) *
            (1.0f / 3);
        EXPECT_GT(n.x * mid.x + n.y * mid.y, 0) << "side " << i / 3;
        mostForward = std::min(mostForward, n.z);
        mostBack = std::max(mostBack, n.z);
    }
    EXPECT_LT(mostForward, -0.5f);
    EXPECT_GT(mostBack, 0.5f);
    // The rings share their corners: a side's only open edges are at the front and back.
    for (std::size_t i = 0; i < mesh->sides.size(); ++i) {
        if (mesh->sideNeighbours[i] >= 0) continue;
        const Vector3 a = mesh->vertices[mesh->sides[i]].position,
                      b = mesh->vertices[mesh->sides[i - i % 3 + (i % 3 + 1) % 3]].position;
        EXPECT_TRUE(std::abs(a.z) == 4 && std::abs(b.z) == 4) << "open edge at " << a.z;
    }
}

TEST(ExtrudePicture, EachPartOfAPictureGetsItsOwnSidesAndSpecksNone) {
    // Two discs and a speck of one pixel: two outlines.
    Image image(64, 32);
    FillCircle(image, 16, 16, 10, {0, 0, 1, 1});
    FillCircle(image, 48, 16, 10, {0, 0, 1, 1});
    image.Set(2, 30, {0, 0, 1, 1});
    ModelShape shape;
    shape.size = 64;
    shape.depth = 4;
    shape.cells = 64;
    MeshRef mesh = Extrude(image, shape);
    ASSERT_TRUE(mesh);
    int left = 0, right = 0;
    for (std::size_t i = 0; i < mesh->sides.size(); ++i) {
        const Vector3 p = mesh->vertices[mesh->sides[i]].position;
        EXPECT_GT(std::abs(p.x), 4) << "a side between the discs or at the speck";
        (p.x < 0 ? left : right) += 1;
    }
    EXPECT_GT(left, 0);
    EXPECT_EQ(left, right);
    // The faces show the picture where it lies: uv (0, 0) at the top left, (1, 1) at the
    // bottom right.
    for (std::size_t i = 0; i < mesh->faces.size(); ++i) {
        const MeshVertex& v = mesh->vertices[mesh->faces[i]];
        EXPECT_NEAR(v.position.x, -32 + 64 * v.uv.x, 0.01f);  // uv has 4 decimals
        EXPECT_NEAR(v.position.y, 16 - 32 * v.uv.y, 0.01f);
    }
}

TEST(ExtrudePicture, APictureWithNothingOpaqueMakesNoModel) {
    EXPECT_FALSE(ExtrudePicture(Image(4, 4), {}).Ok());
}

}  // namespace
}  // namespace pw::content
