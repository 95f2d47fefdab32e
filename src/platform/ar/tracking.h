// The words of image-target tracking: a target's status, the camera's focus modes, and a
// pose in the camera's view.
#pragma once

#include <string_view>

#include "platform/core/math.h"

namespace pw {

// How the tracker sees a target. NoPose is "not shown"; Detected and Tracked always
// count as shown, ExtendedTracked (out of view, pose guessed) and Limited (pose poor)
// only for a target that says so (ImageTarget::extendedCountsAsShown).
enum class TrackingStatus { NoPose, Detected, Tracked, ExtendedTracked, Limited };
std::string_view StatusName(TrackingStatus status);  // "noPose", "detected", ...
bool StatusFromName(std::string_view name, TrackingStatus& status);
bool CountsAsShown(TrackingStatus status, bool extendedCountsAsShown);

enum class FocusMode { Normal, TriggerAuto, ContinuousAuto, Infinity, Macro };
std::string_view FocusModeName(FocusMode mode);  // "normal", "continuousAuto", ...

// Where a target lies in the camera's view: camera space, x right, y up, z forward.
struct TargetPose {
    Vector3 position{0, 0, 1};
    Quaternion rotation;
};

}  // namespace pw
