/*
 * Finds the object a press would go to, then looks for an overlay control from there up; no target
 * means false.
 */
#include "platform/ui/overlay_control.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_system.h"

namespace pw {

bool PressOnOverlay(Vector2 position) {
    UiSystem* ui = UiSystem::Current();
    GameObject* target = ui ? ui->PressTargetAt(position) : nullptr;
    return target && target->GetComponentInParent<OverlayControl>();
}

}  // namespace pw
