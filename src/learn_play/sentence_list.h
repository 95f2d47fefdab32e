// The quiz's sentence list: one sentence a line, read from a text resource.
//
// Lines are split at "\n" and every "\r" is removed, so CR LF files read as LF files.
// The list is content and is not trusted: a line left empty (a trailing line break
// makes one) is skipped, and Read writes one log line naming the resource and the line
// number. Whether enough different sentences remain for a question is the caller's to
// check (DistinctCount).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

struct SentenceList {
    struct Parsed {
        std::vector<std::string> sentences;   // in file order
        std::vector<std::size_t> emptyLines;  // 1-based numbers of the lines skipped
    };
    static Parsed Parse(std::string_view text);
    // The sentences of `text`, logging each skipped line; `source` names the resource.
    static std::vector<std::string> Read(std::string_view text, std::string_view source);
    // How many different sentences `sentences` holds (exact comparison).
    static std::size_t DistinctCount(const std::vector<std::string>& sentences);
};

}  // namespace pw
