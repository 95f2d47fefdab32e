// The pulse of a set of lyric lines (or boxes, or characters): one of them pulses and
// the others stand still, or none pulses. Pulsing is the ButtonSizing on the lyric's
// own object; a lyric that stops keeps the scale its pulse had reached.
//
// A lyric without a ButtonSizing, or an empty entry, is skipped, and an index outside
// the set only stops the others: content checks report what is missing, the song goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace pw {

class GameObject;

namespace detail {
inline GameObject* LyricObject(GameObject* lyric) {
    return lyric;
}
inline GameObject* LyricObject(const Component* lyric) {
    return lyric ? lyric->gameObject() : nullptr;
}
void SetLyricPulse(GameObject* lyric, bool on);
void CheckLyricObjects(const std::vector<GameObject*>& lyrics, std::string_view field,
                       std::size_t needed, std::size_t firstPulsing,
                       std::vector<std::string>& problems);
}  // namespace detail

// Stops the pulse of every lyric, in array order.
template <class Lyric>
void StopPulses(const std::vector<Lyric*>& lyrics) {
    for (Lyric* lyric : lyrics)
        detail::SetLyricPulse(detail::LyricObject(lyric), false);
}

// Stops every lyric, then makes lyric `index` pulse.
template <class Lyric>
void PulseOnly(const std::vector<Lyric*>& lyrics, int32_t index) {
    StopPulses(lyrics);
    if (index >= 0 && static_cast<std::size_t>(index) < lyrics.size())
        detail::SetLyricPulse(detail::LyricObject(lyrics[index]), true);
}

// For a content check: `field` must hold at least `needed` lyrics, and each from
// `firstPulsing` on must carry a ButtonSizing.
template <class Lyric>
void CheckLyrics(const std::vector<Lyric*>& lyrics, std::string_view field, std::size_t needed,
                 std::vector<std::string>& problems, std::size_t firstPulsing = 0) {
    std::vector<GameObject*> objects;
    for (Lyric* lyric : lyrics)
        objects.push_back(detail::LyricObject(lyric));
    detail::CheckLyricObjects(objects, field, needed, firstPulsing, problems);
}

}  // namespace pw
