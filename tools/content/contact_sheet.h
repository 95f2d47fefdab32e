// The contact sheet: every picture of the pack in one PNG, each with its resource path
// below it, so a content author can look the pictures over at a glance. The shot sheet
// does the same for screenshots of the app (the story templates at their last step).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

struct ShotSheetOptions {
    std::vector<std::pair<std::string, std::filesystem::path>> shots;  // label, PNG
    std::filesystem::path literacyFont;
    std::filesystem::path output;
    int columns = 4;
};

Status WriteShotSheet(const ShotSheetOptions& options);

}  // namespace pw::content
