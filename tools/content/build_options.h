// How a content build is set up: one struct, filled from the command line, with the
// programs and fonts found when the project was configured as defaults.
#pragma once

#include <filesystem>

#include "voice.h"

namespace pw::content {

struct BuildOptions {
    std::filesystem::path contentDir;    // the sources: manifests and files copied as they are
    std::filesystem::path packDir;       // the built pack
    std::filesystem::path cacheDir;      // what the pack is made from between builds
    std::filesystem::path literacyFont;  // copied into the pack, and used for word cards
    std::filesystem::path emojiFont;
    Programs programs;
    int jobs = 0;  // clips made at once; 0 is one per processor
};

// The fonts and programs found at configure time; the three directories are empty.
BuildOptions DefaultBuildOptions();

}  // namespace pw::content
