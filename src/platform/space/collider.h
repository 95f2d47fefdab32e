// Colliders: the shapes that rays hit (physics.h casts them). A collider is placed by
// its object's transform, turned and scaled with it; a switched-off collider, or one on
// an inactive object, is hit by nothing. A ray that starts inside a shape does not hit
// it, so a camera inside a model still sees past it.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace pw {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    float distance = 0;  // world units from the ray's origin
};

class Collider : public Component {
  public:
    bool enabled = true;

    std::string_view DumpKey() const override { return "collider"; }
    // Whether `ray` enters the shape within `maxDistance`; fills `hit` when it does.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) = 0;

  protected:
    Collider() = default;
    Collider(const Collider&) = default;
};

// A box of `size` around `center`, in the object's local space.
class BoxCollider final : public Typed<BoxCollider, Collider> {
  public:
    static constexpr std::string_view TYPE = "BoxCollider";
    Vector3 center;
    Vector3 size = Vector3::One();

    void Describe(Describer& d) override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) override;
};

// A ball of `radius` around `center`, in local space; the radius grows with the
// object's largest scale.
class SphereCollider final : public Typed<SphereCollider, Collider> {
  public:
    static constexpr std::string_view TYPE = "SphereCollider";
    Vector3 center;
    float radius = 0.5f;

    void Describe(Describer& d) override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) override;
};

}  // namespace pw
