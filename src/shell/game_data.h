// App-wide values that belong to no screen. IsCautionDisplayed lives in memory only, so
// the start-up screen shows its caution once per run of the process.
#pragma once

#include <string>
#include <string_view>

namespace pw {

struct GameData {
    GameData() = delete;

    static constexpr std::string_view AppName = "Pelliwink";
    // The installed app's version, as the platform reports it.
    static const std::string& AppVersion();
    static inline bool IsCautionDisplayed = false;
};

}  // namespace pw
