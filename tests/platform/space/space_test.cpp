#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/space/camera.h"
#include "platform/space/collider.h"
#include "platform/space/mesh_renderer.h"
#include "platform/space/model_animation.h"
#include "platform/space/physics.h"

namespace pw {
namespace {

// Seconds per frame: ten frames span the one second between the animation test's two keys.
constexpr double DT = 0.1;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A live scene with a main camera at the origin looking along +z (90 degrees
// vertically, so at depth z the view spans y in [-z, z]).
struct Scene {
    Runtime rt;
    Camera* camera = nullptr;

    Scene() {
        auto cam = std::make_unique<GameObject>("ARCamera");
        // The raw pointer stays good after cam is moved into the runtime below, since moving a
        // unique_ptr does not move the object it owns.
        camera = cam->AddComponent<Camera>();
        camera->mainCamera = true;
        camera->fieldOfView = 90;
        rt.AddRoot(std::move(cam));
    }
    // The position is local to the parent, if there is one. The parent or the runtime becomes the
    // owner; the caller gets a plain pointer.
    GameObject* Add(std::string name, Vector3 at, GameObject* parent = nullptr) {
        auto o = std::make_unique<GameObject>(std::move(name));
        o->transform().localPosition = at;
        return parent ? parent->AddChild(std::move(o)) : rt.AddRoot(std::move(o));
    }
};

TEST(Camera, ProjectsAndCastsThroughTheSameScreenPoints) {
    Scene s;
    ASSERT_EQ(Camera::Main(), s.camera);
    const float aspect = 1280.0f / 720;
    // At 90 degrees, 360 pixels equal the depth, and screen y runs downwards. For {aspect, 0.5,
    // 2}: x is 640 + 1.778 / 2 * 360 = 960, and y is 360 - 0.5 / 2 * 360 = 270.
    struct Case {
        Vector3 world;
        Vector2 screen;
    } cases[] = {
        {{0, 0, 5}, {640, 360}},
        {{0, 5, 5}, {640, 0}},             // top edge of the view
        {{-5 * aspect, -5, 5}, {0, 720}},  // bottom left corner
        {{aspect, 0.5f, 2}, {960, 270}},
    };
    for (const Case& c : cases) {
        Vector3 p = s.camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(p.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(p.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(p.z, c.world.z, 1e-4f);
        Ray ray = s.camera->ScreenPointToRay(c.screen);
        ExpectNear(ray.origin, {});
        // The camera is at the origin, so the direction to a world point is that point brought to
        // length 1.
        ExpectNear(ray.direction, c.world.Normalized());
    }
    // A turned, moved camera: the ray still runs through the world point it shows.
    s.camera->transform().localPosition = {1, 2, 3};
    s.camera->transform().localRotation = Quaternion::Euler({10, -30, 0});
    Vector3 target{-2, 1, 9};
    Vector3 p = s.camera->WorldToScreenPoint(target);
    Ray ray = s.camera->ScreenPointToRay({p.x, p.y});
    ExpectNear(ray.GetPoint((target - ray.origin).Magnitude()), target, 1e-3f);
}

TEST(Physics, RaycastFindsTheNearestSwitchedOnColliderWithinReach) {
    Scene s;
    GameObject* box = s.Add("Box", {0, 0, 10});
    box->transform().localScale = {2, 2, 2};
    box->transform().localRotation = Quaternion::AngleAxis(45, {0, 1, 0});
    auto* boxCollider = box->AddComponent<BoxCollider>();
    GameObject* ball = s.Add("Ball", {0, 0, 5});
    auto* ballCollider = ball->AddComponent<SphereCollider>();
    ballCollider->radius = 1;
    s.rt.Frame(DT);

    RaycastHit hit;
    Ray forward({0, 0, 0}, {0, 0, 1});
    // The ball at depth 5 with radius 1 is met at 4, just out of reach for the 3.9 tried next.
    ASSERT_TRUE(Physics::Raycast(forward, hit, 100));
    EXPECT_EQ(hit.collider, ballCollider);
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(forward, hit, 3.9f)) << "beyond reach";

    ballCollider->enabled = false;
    ASSERT_TRUE(Physics::Raycast(forward, hit, 100));
    EXPECT_EQ(hit.collider, boxCollider);
    // A 2 x 2 x 2 box turned 45 degrees shows its edge: sqrt(2) in front of its centre.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 1e-4f);

    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(forward, hit, 100)) << "inactive objects are not hit";
    box->SetActive(true);
    // The ball is still switched off, so the box is all that could be hit in these two checks.
    // Turned 45 degrees it reaches 1.414 to the side, well short of x = 3.
    EXPECT_FALSE(Physics::Raycast(Ray({3, 0, 0}, {0, 0, 1}), hit, 100)) << "passes beside";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}), hit, 100))
        << "a ray from inside a shape does not hit it";
}

TEST(Transform, WorldRotationTurnsAboutTheWorldAxesWhateverTheParent) {
    Scene s;
    GameObject* parent = s.Add("Parent", {});
    parent->transform().localRotation = Quaternion::AngleAxis(90, {0, 0, 1});
    GameObject* model = s.Add("Model", {}, parent);
    model->transform().Rotate({0, -10, 0}, Space::World);
    // A turn about a world axis goes to the left of the rotation the model already has from its
    // parent. With the parent turned 90 degrees about z, the model's own y axis points along world
    // -x, so turning about the local axis would give a different result.
    Quaternion want = Quaternion::AngleAxis(-10, {0, 1, 0}) * parent->transform().rotation();
    Quaternion got = model->transform().rotation();
    // q and -q are the same rotation, so the dot product may be 1 or -1; its absolute value is
    // what counts.
    EXPECT_NEAR(std::fabs(got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w), 1,
                1e-5f);
    // Two decimals, and -0.001 must come out as 0.00 without a minus sign.
    EXPECT_EQ(ToString(Vector3{0, 0.1f, -0.001f}), "(0.00, 0.10, 0.00)");
    EXPECT_EQ(ToString(Quaternion{}), "(0.00, 0.00, 0.00, 1.00)");
}

TEST(ModelAnimation, OffsetsComposeWithMovesMadeWhilePlayingAndStopTakesThemOff) {
    Scene s;
    GameObject* model = s.Add("Model", {1, 0, 0});
    auto* anim = model->AddComponent<ModelAnimation>();
    // Two keys, at 0 and 1 second, going up by 2 and growing to twice the size.
    anim->keys = {{{}, 0, {0, 0, 0}, {}, {1, 1, 1}}, {{}, 1, {0, 2, 0}, {}, {2, 2, 2}}};
    anim->loop = false;
    s.rt.Frame(DT);
    anim->Play();
    for (int i = 0; i < 5; ++i)
        s.rt.Frame(DT);  // half way: up by 1, scaled by 1.5
    ExpectNear(model->transform().localPosition, {1, 1, 0});
    ExpectNear(model->transform().localScale, {1.5f, 1.5f, 1.5f});
    // Moves the model by hand while the animation runs. At 0.6 of the way the offset is 1.2 and z
    // = 3 must survive, so the animation may change just its own share of the position and not
    // write the whole of it.
    model->transform().localPosition = model->transform().localPosition + Vector3{0, 0, 3};
    s.rt.Frame(DT);
    ExpectNear(model->transform().localPosition, {1, 1.2f, 3});
    // Takes off the offset of 1.2 and leaves the move along z.
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    ExpectNear(model->transform().localPosition, {1, 0, 3});
    ExpectNear(model->transform().localScale, Vector3::One());
    // Played to its end once, it stops by itself and leaves no offset.
    anim->Play();
    // 1.2 seconds for a one-second animation, leaving room for rounding in the summed time.
    for (int i = 0; i < 12; ++i)
        s.rt.Frame(DT);
    EXPECT_FALSE(anim->isPlaying());
    ExpectNear(model->transform().localPosition, {1, 0, 3});
}

TEST(MeshRenderer, DrawsFrontFacingTrianglesFarthestFirstAndSkipsHiddenOnes) {
    Scene s;
    auto mesh = std::make_shared<Mesh>();
    // One square facing the camera (clockwise from the front), and the same square
    // wound the other way, which faces away.
    mesh->vertices = {
        {{-1, -1, 0}, {0, 1}}, {{-1, 1, 0}, {0, 0}}, {{1, 1, 0}, {1, 0}}, {{1, -1, 0}, {1, 1}}};
    // Two triangles make the front square and the third faces away, so each model adds two to the
    // list and the pair adds four.
    mesh->faces = {0, 1, 2, 0, 2, 3, 0, 2, 1};
    auto addModel = [&](std::string name, float z) {
        GameObject* o = s.Add(std::move(name), {0, 0, z});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        return r;
    };
    // The near model is added first, so the far one can lead the list just through sorting by
    // depth.
    MeshRenderer* near = addModel("Near", 4);
    MeshRenderer* far = addModel("Far", 8);
    s.rt.Frame(DT);
    auto list = BuildModelDrawList(*s.camera);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.front().source, far->gameObject());
    EXPECT_EQ(list.back().source, near->gameObject());
    // At depth 4 one unit is 90 px; the last triangle drawn is the near one (0, 2, 3).
    EXPECT_NEAR(list.back().corners[1].x, 640 + 90, 1e-2f);
    EXPECT_NEAR(list.back().corners[1].y, 360 - 90, 1e-2f);
    // Two ways to hide a model, the renderer switched off and the whole object inactive; both must
    // keep it out of the list.
    far->enabled = false;
    near->gameObject()->SetActive(false);
    EXPECT_TRUE(BuildModelDrawList(*s.camera).empty());
}

TEST(MeshRenderer, ASideShowingItsEdgeAgainstTheBackgroundFadesOutPastIt) {
    Scene s;
    // Two sides folded along x = -1: one faces the camera, the other is edge-on (it
    // faces away), so the model's outline runs along the fold. The far edge of the
    // first, from (1, 1) to (-1, -1), has no neighbour: it is no outline.
    auto parsed = ParseMesh("fold", R"({"vertices": [[-1, -1, 0, 0, 0], [-1, 1, 0, 0, 0],
        [1, 1, 0, 0, 0], [-1, 0, 1, 0, 0]], "sides": [0, 1, 2, 1, 0, 3]})");
    ASSERT_TRUE(parsed) << parsed.Error().Line();
    GameObject* o = s.Add("Fold", {0, 0, 4});
    o->AddComponent<MeshRenderer>()->mesh = parsed.Value();
    s.rt.Frame(DT);
    auto list = BuildModelDrawList(*s.camera, 2);
    ASSERT_EQ(list.size(), 3u) << "the side and a strip of two triangles";
    // The strip lies outside the fold (x = -1 is 640 - 90 px at depth 4), 2 px wide,
    // from the side's colour at the fold to nothing, and is drawn after the side.
    for (int t = 1; t <= 2; ++t) {
        float opaque = 0;
        for (int k = 0; k < 3; ++k) {
            const Vector2 p = list[t].corners[k];
            const float o = list[t].opacity[k];
            EXPECT_NEAR(p.x, o == 1 ? 550 : 548, 1e-3f);
            opaque += o;
        }
        EXPECT_EQ(opaque, t == 1 ? 2 : 1);
        EXPECT_EQ(list[t].color, list[0].color);
    }
    EXPECT_EQ(BuildModelDrawList(*s.camera, 0).size(), 1u);
}

}  // namespace
}  // namespace pw
