// An image target: one printed card the tracker can recognise, on the scene object that
// stands for the card. The tracker (image_target_tracker.h) sets its status, and places
// the object where the camera sees the card; the target tells the event handlers on its
// object (target_event_handler.h) each change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ar/tracking.h"
#include "platform/core/behaviour.h"

namespace pw {

class TargetEventHandler;

class ImageTarget final : public Typed<ImageTarget, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "ImageTarget";

    // A recogniser finds no features on a card much smaller, and gains nothing from a
    // larger one than a camera picture; a long thin strip is no card.
    static constexpr int MIN_CARD_SIDE = 64;
    static constexpr int MAX_CARD_SIDE = 4096;
    static constexpr int MAX_CARD_ASPECT = 4;  // the long side over the short one

    std::string imageName;               // the card's picture, for a recogniser
    bool extendedCountsAsShown = false;  // extended and limited tracking count as shown

    ImageTarget() = default;
    ImageTarget(const ImageTarget& other) : Typed(other) { CopyFieldsFrom(other); }

    std::string_view DumpKey() const override { return "imageTarget"; }
    void Describe(Describer& d) override;
    // imageName names a picture of the pack within the card limits above.
    void CheckContent(std::vector<std::string>& problems) const override;

    void Awake() override;
    void OnDestroy() override;

    TrackingStatus status() const { return _status; }
    bool isShown() const { return CountsAsShown(_status, extendedCountsAsShown); }

    // A handler hears the status at once (its first report), then every change.
    void AddHandler(TargetEventHandler& handler);
    void RemoveHandler(TargetEventHandler& handler);

    // The tracker's report.
    void SetStatus(TrackingStatus status);

  private:
    TrackingStatus _status = TrackingStatus::NoPose;
    std::vector<TargetEventHandler*> _handlers;
    bool _registered = false;
};

}  // namespace pw
