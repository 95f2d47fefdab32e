#pragma once

// One word of a line-based store file (a preference key, a dictionary word): spaces, tabs,
// line breaks, NUL and the backslash are written as backslash escapes, so a word never
// splits its line. Unescaping refuses a lone or unknown escape.

#include <optional>
#include <string>
#include <string_view>

namespace pw {

std::string EscapeText(std::string_view text);
std::optional<std::string> UnescapeText(std::string_view text);

}  // namespace pw
