/*
 * Connects a handler to the image target on its own object and turns the target's reports into
 * found and lost calls.
 */
#include "platform/ar/target_event_handler.h"

#include "platform/ar/image_target.h"
#include "platform/core/game_object.h"

namespace pw {

void TargetEventHandler::Start() {
    _target = GetComponent<ImageTarget>();
    if (_target) _target->AddHandler(*this);
}

void TargetEventHandler::OnDestroy() {
    if (_target) _target->RemoveHandler(*this);
    _target = nullptr;
}

void TargetEventHandler::OnStatusChanged(bool wasShown, bool isShown) {
    // A first report of shown falls through, so (false, true) still gives OnTrackingFound.
    if (!_reported) {
        _reported = true;
        if (!isShown) {
            OnTrackingLost();
            return;
        }
    }
    if (!wasShown && isShown)
        OnTrackingFound();
    else if (wasShown && !isShown)
        OnTrackingLost();
}

}  // namespace pw
