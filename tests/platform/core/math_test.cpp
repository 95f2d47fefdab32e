#include "platform/core/math.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"

namespace pw {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Matrix4x4, ChainOfPlacementsAgreesWithTransformAndInvertsBack) {
    GameObject root("Root");
    root.transform().localPosition = {1, 2, 3};
    root.transform().localRotation = Quaternion::AngleAxis(30, Vector3{1, 2, 0}.Normalized());
    root.transform().localScale = {2, 0.5f, 3};
    auto* child = root.AddChild(std::make_unique<GameObject>("Child"));
    child->transform().localPosition = {-4, 0.25f, 7};
    child->transform().localRotation = Quaternion::AngleAxis(-75, {0, 0, 1});
    child->transform().localScale = {1.5f, 1.5f, 1.5f};

    Matrix4x4 m = child->transform().localToWorldMatrix();
    for (Vector3 p : {Vector3{}, Vector3{1, 0, 0}, Vector3{-2, 5, 0.5f}}) {
        ExpectNear(m.MultiplyPoint3x4(p), child->transform().TransformPoint(p), 1e-4f);
        ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
    }
    // Directions take rotation and scale, never the translation.
    ExpectNear(m.MultiplyVector({1, 0, 0}), m.MultiplyPoint3x4({1, 0, 0}) - m.MultiplyPoint3x4({}),
               1e-4f);
}

TEST(Matrix4x4, SingularInverseIsZeroNotInfinite) {
    Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, {}, {1, 0, 1});
    ExpectNear(flat.Inverse().MultiplyPoint3x4({5, 5, 5}), {});
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumOntoTheUnitCube) {
    // 90 degrees vertically, twice as wide as high: at depth z the view spans y in
    // [-z, z] and x in [-2z, 2z].
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 0.5f, 100);
    struct Case {
        Vector3 view, ndc;
    } cases[] = {
        {{0, 0, 0.5f}, {0, 0, -1}},   // centre of the near plane
        {{0, 0, 100}, {0, 0, 1}},     // centre of the far plane
        {{20, 10, 10}, {1, 1, NAN}},  // top right corner of the view at depth 10
        {{-4, 1, 4}, {-0.5f, 0.25f, NAN}},
    };
    for (const Case& c : cases) {
        Vector3 got = p.MultiplyPoint(c.view);
        EXPECT_NEAR(got.x, c.ndc.x, 1e-5f);
        EXPECT_NEAR(got.y, c.ndc.y, 1e-5f);
        if (!std::isnan(c.ndc.z)) {
            EXPECT_NEAR(got.z, c.ndc.z, 1e-5f);
        }
    }
}

TEST(Quaternion, EulerTurnsAboutZThenXThenY) {
    Quaternion q = Quaternion::Euler({90, 90, 0});
    // x = 90 takes +y to +z; y = 90 then takes +z to +x.
    ExpectNear(q.Rotate({0, 1, 0}), {1, 0, 0});
    ExpectNear(Quaternion::Euler({0, 0, 90}).Rotate({1, 0, 0}), {0, 1, 0});
}

TEST(Ray, DirectionIsUnitSoDistancesAreWorldUnits) {
    Ray r({1, 1, 1}, {0, 0, 5});
    ExpectNear(r.direction, {0, 0, 1});
    ExpectNear(r.GetPoint(2), {1, 1, 3});
}

}  // namespace
}  // namespace pw
