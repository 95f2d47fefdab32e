/*
 * Links one card to the tracker and passes its status on to handlers. Awake registers with the
 * runtime's tracker, if there is one, and SetStatus then turns each report into a shown-before,
 * shown-now pair for the handlers. OnDestroy undoes both links, as handlers are held by plain
 * pointer.
 */
#include "platform/ar/image_target.h"

#include <algorithm>

#include "platform/ar/image_target_tracker.h"
#include "platform/ar/target_event_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/res/resources.h"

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
    // Describes a local copy, so _status changes only through SetStatus.
    std::string status(StatusName(_status));
    d.State("status", status);
}

void ImageTarget::CheckContent(std::vector<std::string>& problems) const {
    if (imageName.empty()) {
        problems.push_back("imageName: a card needs its picture");
        return;
    }
    PictureRef picture = Resources::PictureAt(imageName);
    if (!picture) {
        problems.push_back("imageName: no picture at \"" + imageName + "\"");
        return;
    }
    const int shorter = std::min(picture->width, picture->height);
    const int longer = std::max(picture->width, picture->height);
    // A 300 x 1200 picture passes, since 1200 is exactly 4 times 300; 300 x 1201 is reported.
    if (shorter < MIN_CARD_SIDE || longer > MAX_CARD_SIDE ||
        longer > static_cast<int64_t>(shorter) * MAX_CARD_ASPECT)
        problems.push_back("imageName: \"" + imageName + "\" is " + std::to_string(picture->width) +
                           " x " + std::to_string(picture->height) +
                           " pixels; a card's picture is " + std::to_string(MIN_CARD_SIDE) +
                           " to " + std::to_string(MAX_CARD_SIDE) +
                           " pixels a side, its long side at most " +
                           std::to_string(MAX_CARD_ASPECT) + " times its short one");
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
    // OnTargetGone only clears the handler's pointer, so the list can be walked without a copy.
    for (TargetEventHandler* h : _handlers)
        h->OnTargetGone();
    _handlers.clear();
}

void ImageTarget::AddHandler(TargetEventHandler& handler) {
    if (std::find(_handlers.begin(), _handlers.end(), &handler) != _handlers.end()) return;
    _handlers.push_back(&handler);
    // Passing false as the earlier state makes a card already in view count as newly shown to a
    // late handler.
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
    // A handler removed by an earlier one is skipped; one added meanwhile is not in the copy, but
    // AddHandler has already told it the new status.
    for (TargetEventHandler* h : handlers)
        if (std::find(_handlers.begin(), _handlers.end(), h) != _handlers.end())
            h->OnStatusChanged(was, now);
}

}  // namespace pw
