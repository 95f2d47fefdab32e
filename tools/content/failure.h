// The one line that stops a content build: where it happened (usually FILE:LINE) and
// what went wrong. The tools use the engine's Result and Failure (platform/core/result.h).
// FIXME: Status (a failure when set) is the one shape left to move onto Result<>.
#pragma once

#include <optional>

#include "platform/core/result.h"

namespace pw::content {

using pw::Failure;
using pw::Result;

// Nothing on success, the failure otherwise.
using Status = std::optional<Failure>;

}  // namespace pw::content
