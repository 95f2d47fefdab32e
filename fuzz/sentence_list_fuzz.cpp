// Feeds arbitrary text to the quiz's sentence list: every sentence it keeps is non-empty
// and free of line breaks, and the skipped lines are named in order. (Read is Parse plus
// a log line for each skipped line; here those lines would only flood the output.)
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "learn_play/sentence_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pw::SentenceList::Parsed parsed = pw::SentenceList::Parse(text);
    for (const auto& s : parsed.sentences)
        if (s.empty() || s.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    std::size_t last = 0;
    for (std::size_t line : parsed.emptyLines) {
        if (line <= last) __builtin_trap();
        last = line;
    }
    if (pw::SentenceList::DistinctCount(parsed.sentences) > parsed.sentences.size())
        __builtin_trap();
    return 0;
}
