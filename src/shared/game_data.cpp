/*
 * Answers the version query straight from the platform, keeping no copy here.
 */
#include "shared/game_data.h"

#include "platform/core/runtime.h"

namespace pw {

const std::string& GameData::AppVersion() {
    return Application::Version();
}

}  // namespace pw
