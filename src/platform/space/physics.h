// Ray casts against the colliders of the live scene.
#pragma once

#include "platform/core/math.h"
#include "platform/space/collider.h"

namespace pw {

struct Physics {
    // The nearest collider that `ray` enters within `maxDistance` world units, among the
    // switched-on colliders of active objects of the current runtime; false when none.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance);
};

}  // namespace pw
