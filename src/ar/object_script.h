// One 3D model of a flashcard, a child of its card's model group.
//
// It remembers its pose on the card (local position and scale, world rotation) the
// first time it is enabled and puts it back each time it is shown; shows and hides as a
// whole (every renderer, collider and canvas of its subtree, inactive ones included);
// parks at the controller's first or second point when its card is lost. Every frame a
// tap, while its card is not recognised, that hits this model's own collider first
// brings it to the controller's destination point, hides the other models of its group,
// shows its word (its first child's name) and plays its animation; a tap while its card
// is recognised stops its animation, wherever it lands. Drags turn it (rotate_drag.h),
// hidden or not.
//
// Fields, in order: targetNo, spellingClip, _mSavePosition, _mSaveScale, _mSaveRotation,
// _getStartPos, _animation, _targetFound, _mainCam.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/space/model_animation.h"

namespace pw {

class Camera;

class ObjectScript final : public Typed<ObjectScript, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "ObjectScript";
    // How far a tap reaches into the scene, world units.
    static constexpr float TAP_REACH = 100;

    enum class TargetNum { FirstTarget = 0, SecondTarget = 1 };
    static std::string_view TargetNumName(TargetNum n);

    TargetNum targetNo = TargetNum::FirstTarget;
    ClipRef spellingClip;

    ObjectScript() = default;
    // A copy takes the content; the saved pose and the rest are its own.
    ObjectScript(const ObjectScript& other) : Typed(other) { CopyFieldsFrom(other); }

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void OnFoundTarget();
    void OnLostTarget();
    void ShowModel();
    void HideModel();

    bool targetFound() const { return _targetFound; }

  private:
    void SavePose();
    void ResetState();
    void RotateDrag();
    void SetShown(bool shown);
    // Tells the model's own animation that its place was just set outright.
    void Placed(ModelAnimation::Placed what);
    static std::string GetDirectChildName(const GameObject* object);

    Vector3 _mSavePosition;
    Vector3 _mSaveScale = Vector3::One();
    Quaternion _mSaveRotation;
    bool _getStartPos = false;
    ModelAnimation* _animation = nullptr;
    bool _targetFound = false;
    Camera* _mainCam = nullptr;
};

template <>
struct FieldTraits<ObjectScript::TargetNum> {
    static Json ToJson(ObjectScript::TargetNum v);
    // "FirstTarget" or "SecondTarget" (or 0 or 1).
    static Result<> FromJson(ObjectScript::TargetNum& v, const Json& j, FieldContext&);
};

}  // namespace pw
