/*
 * Finds where a ray enters a box or a ball. The box test moves the ray into the object's local
 * space, while the ball is placed and sized in world space. Both give the entry as a multiple of
 * the ray's direction, which is a world distance only when that direction has unit length, and
 * both write `hit` only on success.
 */
#include "platform/space/collider.h"

#include <algorithm>
#include <limits>

#include "platform/core/game_object.h"

namespace pw {

void BoxCollider::Describe(Describer& d) {
    d.Field("enabled", enabled);
    d.Field("center", center);
    d.Field("size", size);
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    // In the box's local space the line keeps its parameter: a point at world distance t
    // maps to localOrigin + t * localDirection.
    Matrix4x4 toLocal = transform().worldToLocalMatrix();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    // Not normalised again: under a scale of 2 a unit direction shrinks to 0.5, so 3 local units
    // still take t = 6, the world distance.
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it either misses outright or
        // leaves the range as it is; dividing would be by zero.
        if (ds[i] == 0) {
            if (os[i] < los[i] || os[i] > his[i]) return false;
            continue;
        }
        float t0 = (los[i] - os[i]) / ds[i], t1 = (his[i] - os[i]) / ds[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // The ray is inside the box only once it has entered on each axis and left on none: ranges
    // 2..4 and 3..5 give enter 3, leave 4. A negative enter means the box is behind or around the
    // origin.
    if (!(enter >= 0 && enter <= leave && enter <= maxDistance)) return false;
    hit = {this, ray.GetPoint(enter), enter};
    return true;
}

void SphereCollider::Describe(Describer& d) {
    d.Field("enabled", enabled);
    d.Field("center", center);
    d.Field("radius", radius);
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    Vector3 s = transform().lossyScale();
    float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Vector3 toCenter = transform().TransformPoint(center) - ray.origin;
    float along = Dot(toCenter, ray.direction);
    // Squared distance from the centre to the line, by Pythagoras. A centre 5 ahead and 3 aside
    // gives 34 - 25 = 9; with radius 5 the ray enters at 5 - 4 = 1.
    float miss2 = Dot(toCenter, toCenter) - along * along;
    if (miss2 > r * r) return false;
    float enter = along - std::sqrt(r * r - miss2);
    if (!(enter >= 0 && enter <= maxDistance)) return false;
    hit = {this, ray.GetPoint(enter), enter};
    return true;
}

}  // namespace pw
