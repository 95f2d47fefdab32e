// Feeds arbitrary text to the runner's script parser: every command it gives has a name
// and a line inside the text, in order, and every problem names a line too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "runner/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const pw::ScriptParse parse = pw::ParseScript(text);
    int last = 0;
    for (const auto& command : parse.commands) {
        if (command.name.empty() || command.line < 1 || command.line > lines) __builtin_trap();
        if (command.line < last) __builtin_trap();
        last = command.line;
    }
    last = 0;
    for (const auto& problem : parse.problems) {
        if (problem.text.empty() || problem.line < 1 || problem.line > lines) __builtin_trap();
        if (problem.line < last) __builtin_trap();
        last = problem.line;
    }
    return 0;
}
