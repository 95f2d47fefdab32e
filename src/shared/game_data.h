// App-wide values that belong to no screen. IsCautionDisplayed lives in memory only (one
// value per runtime), so the start-up screen shows its caution once per run.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/per_runtime.h"

namespace pw {

struct GameData {
    GameData() = delete;

    static constexpr std::string_view AppName = "Pelliwink";
    // The installed app's version, as the platform reports it.
    static const std::string& AppVersion();
    static inline PerRuntime<bool> IsCautionDisplayed{false};
};

}  // namespace pw
