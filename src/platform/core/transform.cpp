/*
 * Derives world placement by walking up the owners' parents on each call. Nothing is cached, so a
 * change to a parent shows in the next query, at a cost that grows with the depth. The setters go
 * the other way: they store the local value that gives the wanted world value under the present
 * parents.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"

namespace pw {

Transform* Transform::parent() const {
    GameObject* p = _owner->parent();
    return p ? &p->transform() : nullptr;
}

Quaternion Transform::rotation() const {
    Quaternion r = localRotation;
    for (Transform* p = parent(); p; p = p->parent())
        r = p->localRotation * r;
    return r;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent())
        s = Scale(p->localScale, s);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent())
        p = t->localRotation.Rotate(Scale(t->localScale, p)) + t->localPosition;
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The outermost parent is undone first and this object last, each by translation, rotation and
    // then scale, the reverse of TransformPoint. An axis scaled by 0 has no inverse and gives 0
    // instead of an infinity.
    Vector3 inParent = parent() ? parent()->InverseTransformPoint(world) : world;
    Vector3 p = localRotation.Inverse().Rotate(inParent - localPosition);
    auto div = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = localMatrix();
    for (Transform* p = parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulerAngles);
    if (relativeTo == Space::Self)
        localRotation = localRotation * turn;
    else
        SetRotation(turn * rotation());
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quaternion world) {
    localRotation = parent() ? parent()->rotation().Inverse() * world : world;
}

}  // namespace pw
