// A resource path names an asset inside the pack, relative to its root and without the
// file extension ("learn_and_play/This is a cat"). Spaces and punctuation are allowed;
// anything that could leave the pack or confuse a file system is not.
#pragma once

#include <string>
#include <string_view>

#include "failure.h"

namespace pw::content {

// Fails with the reason when path is not a resource path that stays inside the pack.
std::optional<std::string> ResourcePathProblem(std::string_view path);

}  // namespace pw::content
