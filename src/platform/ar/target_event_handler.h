// The default target event handler: turns an image target's status reports into found
// and lost calls. Subclasses (one per kind of card) override OnTrackingFound and
// OnTrackingLost.
//
// The rule: OnTrackingFound when the target turns from not shown to shown,
// OnTrackingLost when it turns from shown to not shown, and OnTrackingLost once at the
// first report if the target is not shown then. The first report comes when the handler
// registers with the image target on its own object, in Start, so a card's content can
// be hidden before the first frame is drawn. Which statuses count as shown is the
// target's (ImageTarget::isShown).
#pragma once

#include "platform/ar/tracking.h"
#include "platform/core/behaviour.h"

namespace pw {

class ImageTarget;

class TargetEventHandler : public Behaviour {
  public:
    void Start() override;
    void OnDestroy() override;

    virtual void OnTrackingFound() {}
    virtual void OnTrackingLost() {}

    // From the image target.
    void OnStatusChanged(bool wasShown, bool isShown);
    void OnTargetGone() { _target = nullptr; }
    ImageTarget* target() const { return _target; }

  protected:
    TargetEventHandler() = default;
    // A copy has heard nothing yet.
    TargetEventHandler(const TargetEventHandler& other) : Behaviour(other) {}

  private:
    ImageTarget* _target = nullptr;
    bool _reported = false;
};

}  // namespace pw
