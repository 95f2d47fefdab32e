// The text of every spoken clip, as content/voices.tsv writes it (the table is made from
// it at build time), so a story's label and its clip cannot say different things.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace pw {

struct VoiceLine {
    std::string_view path;  // resource path of the clip
    std::string_view text;
};

std::span<const VoiceLine> VoiceLines();

// The text of the clip at `path`; none when the voices list has no such clip.
std::optional<std::string_view> VoiceLineOf(std::string_view path);

}  // namespace pw
