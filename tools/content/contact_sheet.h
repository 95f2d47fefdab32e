// The contact sheet: every picture of the pack in one PNG, each with its resource path
// below it, so a content author can look the pictures over at a glance.
#pragma once

#include <filesystem>

#include "failure.h"

namespace pw::content {

struct SheetOptions {
    std::filesystem::path contentDir;  // for the pictures manifest, which gives the order
    std::filesystem::path packDir;
    std::filesystem::path literacyFont;
    std::filesystem::path output;
    int columns = 8;
};

Status WriteContactSheet(const SheetOptions& options);

}  // namespace pw::content
