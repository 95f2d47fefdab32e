/*
 * Holds the part of the lyric helpers that does not depend on the lyric's type: the header's
 * templates reduce each lyric to its game object, and these functions switch or check the
 * ButtonSizing there.
 */
#include "shared/lyric_pulse.h"

#include "platform/core/game_object.h"
#include "shared/button_sizing.h"

namespace pw::detail {

void SetLyricPulse(GameObject* lyric, bool on) {
    if (!lyric) return;
    if (auto* pulse = lyric->GetComponent<ButtonSizing>()) pulse->SetEnabled(on);
}

void CheckLyricObjects(const std::vector<GameObject*>& lyrics, std::string_view field,
                       std::size_t needed, std::size_t firstPulsing,
                       std::vector<std::string>& problems) {
    const std::string name(field);
    if (lyrics.size() < needed)
        problems.push_back(name + ": " + std::to_string(lyrics.size()) +
                           " entries, the song needs " + std::to_string(needed));
    // Stops at the shorter of the two lengths: with 3 entries, 4 needed and firstPulsing 1, the
    // size is reported once and only entries 1 and 2 are checked. Entries past `needed` are
    // ignored.
    for (std::size_t k = firstPulsing; k < lyrics.size() && k < needed; ++k) {
        const std::string at = name + "[" + std::to_string(k) + "]";
        if (!lyrics[k])
            problems.push_back(at + ": not set");
        else if (!lyrics[k]->GetComponent<ButtonSizing>())
            problems.push_back(at + ": no ButtonSizing on " + lyrics[k]->name());
    }
}

}  // namespace pw::detail
