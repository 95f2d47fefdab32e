/*
 * Casts a ray through the current runtime's hierarchy, depth first, and keeps the nearest hit. An
 * inactive or destroyed object is skipped together with its children.
 */
#include "platform/space/physics.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace pw {

namespace {

void CastInto(const GameObject& o, const Ray& ray, float maxDistance, RaycastHit& best,
              bool& found) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    for (const auto& c : o.components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        RaycastHit hit;
        // Until `found` is set, `best` holds whatever the caller passed in, so its distance must
        // not be compared. On a tie the earlier collider stays.
        if (collider && collider->enabled && collider->Raycast(ray, maxDistance, hit) &&
            (!found || hit.distance < best.distance)) {
            best = hit;
            found = true;
        }
    }
    for (const auto& child : o.children())
        CastInto(*child, ray, maxDistance, best, found);
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    Runtime* rt = Runtime::Current();
    if (!rt) return false;
    bool found = false;
    for (GameObject* root : rt->Roots())
        CastInto(*root, ray, maxDistance, hit, found);
    return found;
}

}  // namespace pw
