// A player's name and trophies. Kept for the record: the trophy count itself lives in
// the preference "TrophyCount", and no screen makes one of these.
#pragma once

#include <cstdint>
#include <string>

namespace pw {

struct UserAccomplishment {
    std::string playerName;
    int32_t trophies = 0;
};

}  // namespace pw
