/*
 * Ties a scene object to the tracker and passes status changes on to its handlers. Awake registers
 * with the tracker and OnDestroy takes that back; in between, the tracker calls SetStatus, which
 * works out whether the card counted as shown before and after.
 */
#include "platform/ar/image_target.h"

#include <algorithm>

#include "platform/ar/image_target_tracker.h"
#include "platform/ar/target_event_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace pw {

namespace {

ImageTargetTracker* TrackerOf(const GameObject* o) {
    Runtime* rt = o ? o->runtime() : nullptr;
    return rt ? rt->services().tracker : nullptr;
}

}  // namespace

void ImageTarget::Describe(Describer& d) {
    d.Field("imageName", imageName);
    d.Field("extendedCountsAsShown", extendedCountsAsShown);
    std::string status(StatusName(_status));
    d.State("status", status);
}

void ImageTarget::Awake() {
    if (ImageTargetTracker* tracker = TrackerOf(gameObject())) {
        tracker->Register(*this);
        _registered = true;
    }
}

void ImageTarget::OnDestroy() {
    if (_registered)
        if (ImageTargetTracker* tracker = TrackerOf(gameObject())) tracker->Unregister(*this);
    _registered = false;
    for (TargetEventHandler* h : _handlers)
        h->OnTargetGone();
    _handlers.clear();
}

// Adding a handler twice has no effect. The first report gives false as the old state, so a card
// already in view reaches a late handler as newly shown.
void ImageTarget::AddHandler(TargetEventHandler& handler) {
    if (std::find(_handlers.begin(), _handlers.end(), &handler) != _handlers.end()) return;
    _handlers.push_back(&handler);
    handler.OnStatusChanged(false, isShown());
}

void ImageTarget::RemoveHandler(TargetEventHandler& handler) {
    std::erase(_handlers, &handler);
}

void ImageTarget::SetStatus(TrackingStatus status) {
    bool was = isShown();
    _status = status;
    bool now = isShown();
    auto handlers = _handlers;  // a handler may leave while it hears the change
    // The list is checked again before each call, so a handler removed by an earlier one in this
    // walk is not called. Handlers are told even when was and now are equal.
    for (TargetEventHandler* h : handlers)
        if (std::find(_handlers.begin(), _handlers.end(), h) != _handlers.end())
            h->OnStatusChanged(was, now);
}

}  // namespace pw
