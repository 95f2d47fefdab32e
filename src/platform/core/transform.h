// The placement of a scene object: local position, rotation and scale against its
// parent, and the world placement that follows from the chain of parents.
#pragma once

#include "platform/core/math.h"

namespace pw {

class GameObject;

// The axes a rotation is about: the object's own, or the world's.
enum class Space { Self, World };

class Transform {
  public:
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

    GameObject* gameObject() const { return _owner; }
    Transform* parent() const;

    Vector3 position() const { return TransformPoint({}); }
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    // The world scale, ignoring any shear that rotated parents add.
    Vector3 lossyScale() const;

    // Turns the object by Euler angles (degrees, Quaternion::Euler's order) about its own
    // axes or the world's; its position stays.
    void Rotate(Vector3 eulerAngles, Space relativeTo = Space::Self);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // The parent's space from this object's local space (scale, rotation, translation).
    Matrix4x4 localMatrix() const {
        return Matrix4x4::TRS(localPosition, localRotation, localScale);
    }
    // World space from local space, through every parent; and back.
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  private:
    friend class GameObject;
    explicit Transform(GameObject* owner) : _owner(owner) {}
    GameObject* _owner;
};

}  // namespace pw
