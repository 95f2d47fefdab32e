/*
 * Passes each tracking report on to the controller and the two models, and checks that the content
 * wires them together properly. _isFoundTarget is set by the first found report and not cleared
 * here, so it tells a card that was lost again from one that was never seen. Objects or scripts
 * that are not set are skipped at run time and reported by CheckContent.
 */
#include "ar/target_script.h"

#include "ar/ar_scene_controller.h"
#include "ar/object_script.h"
#include "platform/ar/image_target.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace pw {

namespace {

// Accepts null, so callers need not test their object first.
ObjectScript* ModelOf(GameObject* o) {
    return o ? o->GetComponent<ObjectScript>() : nullptr;
}

}  // namespace

void TargetScript::Describe(Describer& d) {
    d.Field("firstObject", firstObject);
    d.Field("secondObject", secondObject);
    d.Field("parentObject", parentObject);
    d.State("_isFoundTarget", _isFoundTarget);
}

void TargetScript::CheckContent(std::vector<std::string>& problems) const {
    // Reports at most one problem per field, the most basic first.
    auto model = [&problems](GameObject* o, const char* field, ObjectScript::TargetNum want) {
        ObjectScript* s = ModelOf(o);
        if (!o)
            problems.push_back(std::string(field) + ": not set");
        else if (!s)
            problems.push_back(std::string(field) + ": has no ObjectScript");
        else if (s->targetNo != want)
            problems.push_back(std::string(field) + ": its ObjectScript's targetNo should be " +
                               std::string(ObjectScript::TargetNumName(want)));
    };
    model(firstObject, "firstObject", ObjectScript::TargetNum::FirstTarget);
    model(secondObject, "secondObject", ObjectScript::TargetNum::SecondTarget);
    if (!parentObject) {
        problems.push_back("parentObject: not set");
    } else {
        // A null model is passed over here because the check above has already reported it.
        for (GameObject* o : {firstObject, secondObject})
            if (o && o->parent() != parentObject)
                problems.push_back("parentObject: " + o->name() + " is not one of its children");
    }
    if (!GetComponent<ImageTarget>()) problems.push_back("needs an ImageTarget on its object");
}

void TargetScript::OnTrackingFound() {
    Log::Line("Target tracked.");
    _isFoundTarget = true;
    // The controller goes first because it may hide the models on show; the new card's models are
    // shown after that, so its hiding cannot undo it.
    if (ARSceneController* controller = ARSceneController::Instance)
        controller->OnFoundNewTarget(parentObject);
    if (ObjectScript* m = ModelOf(firstObject)) m->OnFoundTarget();
    if (ObjectScript* m = ModelOf(secondObject)) m->OnFoundTarget();
}

void TargetScript::OnTrackingLost() {
    Log::Line("Target lost.");
    ObjectScript* first = ModelOf(firstObject);
    ObjectScript* second = ModelOf(secondObject);
    // The reports lost, found, lost give hide, show, park.
    if (_isFoundTarget) {
        if (first) first->OnLostTarget();
        if (second) second->OnLostTarget();
    } else {
        if (first) first->HideModel();
        if (second) second->HideModel();
    }
}

}  // namespace pw
