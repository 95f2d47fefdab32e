// The stage for the shared pieces' behaviours: the common test stage (support/stage.h), with
// preferences kept in memory or in a file, for runs that restart.
#pragma once

#include <filesystem>
#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/res/picture.h"
#include "support/stage.h"
#include "support/test_assets.h"

namespace pw::test {

struct SharedStage : Stage {
    explicit SharedStage(std::filesystem::path prefsFile = {})
        : Stage({.prefsFile = std::move(prefsFile)}) {}
};

}  // namespace pw::test
