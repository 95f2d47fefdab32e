/*
 * Finds a clip's text by its path through a map built on the first call, whose keys and texts are
 * views into the VoiceLines table.
 */
#include "stories/voice_lines.h"

#include <string>
#include <unordered_map>

namespace pw {

std::optional<std::string_view> VoiceLineOf(std::string_view path) {
    static const auto byPath = [] {
        std::unordered_map<std::string_view, std::string_view> m;
        for (const VoiceLine& l : VoiceLines())
            m.emplace(l.path, l.text);
        return m;
    }();
    if (auto it = byPath.find(path); it != byPath.end()) return it->second;
    return std::nullopt;
}

}  // namespace pw
