/*
 * Turns a text into sentences in two steps: Parse splits it and notes the empty lines without
 * logging, and Read calls Parse and then reports them.
 */
#include "learn_play/sentence_list.h"

#include <algorithm>
#include <set>

#include "platform/core/log.h"

namespace pw {

SentenceList::Parsed SentenceList::Parse(std::string_view text) {
    Parsed parsed;
    // An empty text has no lines at all, not one empty line.
    if (text.empty()) return parsed;
    std::size_t lineNumber = 0;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        // On the last line find gives npos; min turns that into the text's end, so begin then
        // passes the size and the loop stops.
        std::size_t end = std::min(text.find('\n', begin), text.size());
        ++lineNumber;
        std::string line(text.substr(begin, end - begin));
        std::erase(line, '\r');
        if (line.empty())
            parsed.emptyLines.push_back(lineNumber);
        else
            parsed.sentences.push_back(std::move(line));
        begin = end + 1;
    }
    return parsed;
}

std::vector<std::string> SentenceList::Read(std::string_view text, std::string_view source) {
    Parsed parsed = Parse(text);
    for (std::size_t line : parsed.emptyLines)
        Log::Line(std::string(source) + ": line " + std::to_string(line) + " is empty; skipped.");
    return std::move(parsed.sentences);
}

std::size_t SentenceList::DistinctCount(const std::vector<std::string>& sentences) {
    return std::set<std::string_view>(sentences.begin(), sentences.end()).size();
}

}  // namespace pw
