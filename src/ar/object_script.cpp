/*
 * Moves one model between its card, a parking point and the tap destination. OnFoundTarget and
 * OnLostTarget set and clear _targetFound, and Update reads that flag to decide what a tap means.
 * The pose has to be saved before anything moves the model, because ResetState puts back whatever
 * SavePose recorded. Code here that sets the position or pose outright then calls Placed, so that
 * an animation on the same object learns of it.
 */
#include "ar/object_script.h"

#include <charconv>

#include "ar/ar_scene_controller.h"
#include "ar/rotate_drag.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/space/camera.h"
#include "platform/space/collider.h"
#include "platform/space/mesh_renderer.h"
#include "platform/space/model_animation.h"
#include "platform/space/physics.h"
#include "platform/ui/canvas.h"

namespace pw {

namespace {

// A number in its shortest decimal form (0.1, not 0.100000).
std::string Decimal(float v) {
    char buf[32];
    // The shortest form of a float fits well within 32 characters, so the error code is not looked
    // at. No terminating zero is written, which is why the string is built from the end pointer.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Depth first, the object before its children; inactive objects are searched too, but a destroyed
// one is skipped with its whole subtree.
GameObject* FindNamed(GameObject& o, std::string_view name) {
    if (o.isDestroyed()) return nullptr;
    if (o.name() == name) return &o;
    for (const auto& child : o.children())
        if (GameObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

// The first animation on the object or its active descendants.
ModelAnimation* FindAnimation(GameObject& o) {
    if (auto* a = o.GetComponent<ModelAnimation>()) return a;
    for (const auto& child : o.children())
        if (child->activeSelf())
            if (ModelAnimation* a = FindAnimation(*child)) return a;
    return nullptr;
}

}  // namespace

std::string_view ObjectScript::TargetNumName(TargetNum n) {
    return n == TargetNum::SecondTarget ? "SecondTarget" : "FirstTarget";
}

Json FieldTraits<ObjectScript::TargetNum>::ToJson(ObjectScript::TargetNum v) {
    return std::string(ObjectScript::TargetNumName(v));
}

Result<> FieldTraits<ObjectScript::TargetNum>::FromJson(ObjectScript::TargetNum& v, const Json& j,
                                                        FieldContext&) {
    using N = ObjectScript::TargetNum;
    // The number is accepted as well as the name; anything else fails and leaves `v` as it was.
    if (j == "FirstTarget" || j == 0) {
        v = N::FirstTarget;
    } else if (j == "SecondTarget" || j == 1) {
        v = N::SecondTarget;
    } else {
        return Fail("expected \"FirstTarget\" or \"SecondTarget\"");
    }
    return {};
}

void ObjectScript::Describe(Describer& d) {
    d.Field("targetNo", targetNo);
    d.Field("spellingClip", spellingClip);
    d.State("_mSavePosition", _mSavePosition);
    d.State("_mSaveScale", _mSaveScale);
    d.State("_mSaveRotation", _mSaveRotation);
    d.State("_getStartPos", _getStartPos);
    d.State("_animation", _animation);
    d.State("_targetFound", _targetFound);
    d.State("_mainCam", _mainCam);
    d.Op("OnFoundTarget", this, &ObjectScript::OnFoundTarget);
    d.Op("OnLostTarget", this, &ObjectScript::OnLostTarget);
    d.Op("ShowModel", this, &ObjectScript::ShowModel);
    d.Op("HideModel", this, &ObjectScript::HideModel);
}

void ObjectScript::CheckContent(std::vector<std::string>& problems) const {
    if (!spellingClip) problems.push_back("spellingClip: not set");
    if (!gameObject()) return;
    if (gameObject()->childCount() == 0)
        problems.push_back("needs a first child named after its word");
    // Update compares the object that was hit with this one, so a collider on a child would not
    // count as a tap on the model.
    if (!gameObject()->GetComponent<Collider>())
        problems.push_back("needs a collider on its own object, for taps");
}

// Position and scale are local but rotation is world; ResetState must write them back in the same
// spaces.
void ObjectScript::SavePose() {
    _getStartPos = true;
    _mSavePosition = transform().localPosition;
    _mSaveScale = transform().localScale;
    _mSaveRotation = transform().rotation();
}

// Only the first enable saves. A later one may find the model parked or turned by a drag, and
// saving then would lose the pose on the card.
void ObjectScript::OnEnable() {
    if (!_getStartPos) SavePose();
}

void ObjectScript::Start() {
    _mainCam = Camera::Main();
    _animation = FindAnimation(*gameObject());
    // Keeps the model still until a tap plays the animation.
    if (_animation) _animation->Stop();
}

void ObjectScript::Update() {
    // Each model's Update sees the same tap. While the card is lost, only the model whose own
    // object was hit acts on it; while it is found, no ray is cast.
    if (Input::GetMouseButtonDown(0)) {
        if (!_targetFound) {
            RaycastHit hit;
            ARSceneController* controller = ARSceneController::Instance;
            if (_mainCam &&
                Physics::Raycast(_mainCam->ScreenPointToRay(Input::MousePosition()), hit,
                                 TAP_REACH) &&
                hit.collider->gameObject() == gameObject()) {
                // A model without a parent has no group, so nothing is hidden, but the rest of the
                // tap still happens.
                if (GameObject* group = gameObject()->parent())
                    for (std::size_t i = 0; i < group->childCount(); ++i) {
                        GameObject* other = group->GetChild(i);
                        // Without this the tapped model would hide itself.
                        if (other == gameObject()) continue;
                        if (auto* s = other->GetComponent<ObjectScript>()) s->HideModel();
                    }
                if (controller && controller->pointDestination) {
                    // Only the position changes here, so a turn made by dragging survives the tap.
                    transform().SetPosition(controller->pointDestination->transform().position());
                    Placed(ModelAnimation::Placed::Position);
                }
                if (controller)
                    controller->SetWordAudio_ShowButton(GetDirectChildName(gameObject()),
                                                        spellingClip);
                if (_animation) _animation->Play();
            }
        } else if (_animation) {
            _animation->Stop();
        }
    }
    // Outside the tap test, since a drag goes on for many frames after the press.
    RotateDrag();
}

void ObjectScript::RotateDrag() {
    TurnByDrag(transform());
}

void ObjectScript::OnFoundTarget() {
    _targetFound = true;
    // The two numbers are joined with nothing between them: x = 0.5 and y = 1.5 are logged as
    // "0.51.5".
    Log::Line(Decimal(_mSavePosition.x) + Decimal(_mSavePosition.y));
    ShowModel();
}

// Switches the parts and not the object itself, which stays active, so Update goes on running
// while the model is hidden.
void ObjectScript::SetShown(bool shown) {
    GameObject* o = gameObject();
    for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>())
        r->enabled = shown;
    for (Collider* c : o->GetComponentsInChildren<Collider>())
        c->enabled = shown;
    for (Canvas* c : o->GetComponentsInChildren<Canvas>())
        c->SetEnabled(shown);
}

// Showing also puts the pose back, whereas hiding leaves it alone; a model hidden at its parking
// point therefore returns to the card when next shown.
void ObjectScript::ShowModel() {
    SetShown(true);
    ResetState();
}

void ObjectScript::HideModel() {
    SetShown(false);
}

void ObjectScript::ResetState() {
    // A model shown before it was ever enabled keeps the pose it has, rather than
    // jumping to the origin.
    if (!_getStartPos) SavePose();
    // A local position follows the parent if that has moved since the save; the world rotation set
    // below does not.
    transform().localPosition = _mSavePosition;
    transform().localScale = _mSaveScale;
    transform().SetRotation(_mSaveRotation);
    // Position, scale and rotation were all set, hence Pose and not Position.
    Placed(ModelAnimation::Placed::Pose);
    Log::Line("ResetState is working mSavePosition is " + ToString(_mSavePosition) +
              " ,mScale is " + ToString(_mSaveScale) + " and mSaveRotation is " +
              ToString(_mSaveRotation));
}

// First puts the camera back at the origin, unrotated, then parks the model in world space. Both
// models of a card do this when it is lost; the second camera reset repeats the same values.
void ObjectScript::OnLostTarget() {
    if (Runtime* rt = gameObject()->runtime())
        for (GameObject* root : rt->Roots())
            if (GameObject* camera = FindNamed(*root, "ARCamera")) {
                camera->transform().SetRotation(Quaternion::Identity());
                camera->transform().SetPosition({});
                // Only the first match, in root order, is reset.
                break;
            }
    ARSceneController* controller = ARSceneController::Instance;
    GameObject* point = nullptr;
    if (controller)
        point = targetNo == TargetNum::FirstTarget ? controller->pointStartOne
                                                   : controller->pointStartTwo;
    // With no controller or no point set, the model stays where it is but still counts as lost.
    if (point) {
        transform().SetPosition(point->transform().position());
        Placed(ModelAnimation::Placed::Position);
    }
    // From here on a tap is tested against the collider instead of stopping the animation.
    _targetFound = false;
}

// FindAnimation may have picked an animation on a descendant. That object was not the one placed,
// so its animation is not told.
void ObjectScript::Placed(ModelAnimation::Placed what) {
    // A clip that plays on this object must not take back an offset the new place has not
    // got: a model found again mid-spin would come to rest turned away from its pose.
    if (_animation && _animation->gameObject() == gameObject()) _animation->OnPlaced(what);
}

// Gives an empty word for a null object or one without children.
std::string ObjectScript::GetDirectChildName(const GameObject* object) {
    return object && object->childCount() > 0 ? object->GetChild(0)->name() : std::string();
}

}  // namespace pw
