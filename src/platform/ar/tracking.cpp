/*
 * Gives statuses and focus modes their text names and decides which statuses show a target. Both
 * status lookups walk one table, so a name that one writes the other reads back.
 */
#include "platform/ar/tracking.h"

#include <array>
#include <utility>

namespace pw {

namespace {

constexpr std::array<std::pair<TrackingStatus, std::string_view>, 5> STATUS_NAMES{{
    {TrackingStatus::NoPose, "noPose"},
    {TrackingStatus::Detected, "detected"},
    {TrackingStatus::Tracked, "tracked"},
    {TrackingStatus::ExtendedTracked, "extendedTracked"},
    {TrackingStatus::Limited, "limited"},
}};

}  // namespace

std::string_view StatusName(TrackingStatus status) {
    for (const auto& [s, name] : STATUS_NAMES)
        if (s == status) return name;
    // Reached only by a value the table lacks; it then reads as not shown.
    return "noPose";
}

// The match is exact, case included: "tracked" sets the status, "Tracked" returns false and leaves
// the caller's value as it was.
bool StatusFromName(std::string_view name, TrackingStatus& status) {
    for (const auto& [s, n] : STATUS_NAMES)
        if (n == name) {
            status = s;
            return true;
        }
    return false;
}

bool CountsAsShown(TrackingStatus status, bool extendedCountsAsShown) {
    switch (status) {
        case TrackingStatus::Detected:
        case TrackingStatus::Tracked:
            return true;
        case TrackingStatus::ExtendedTracked:
        case TrackingStatus::Limited:
            // Limited therefore shows a target only when the flag is true.
            return extendedCountsAsShown;
        case TrackingStatus::NoPose:
            break;
    }
    return false;
}

std::string_view FocusModeName(FocusMode mode) {
    switch (mode) {
        case FocusMode::Normal:
            return "normal";
        case FocusMode::TriggerAuto:
            return "triggerAuto";
        case FocusMode::ContinuousAuto:
            return "continuousAuto";
        case FocusMode::Infinity:
            return "infinity";
        case FocusMode::Macro:
            return "macro";
    }
    return "normal";
}

}  // namespace pw
