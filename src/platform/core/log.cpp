/*
 * Splits text into single lines and passes each to the recent history and the attached sinks, or
 * to a holding queue while there are none. The history fills in either case, so it and the queue
 * are separate copies under the same length limit. The static calls find the log through the
 * current runtime, with stderr as the way out for a line written without one.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/runtime.h"

namespace pw {

void Log::Line(std::string_view text) {
    if (Runtime* rt = Runtime::Current()) {
        rt->log().Write(text);
    } else {
        LogToStderr(text);
    }
}

int Log::AddSink(Sink sink) {
    // The held lines leave the queue before they are told, in case the sink writes.
    std::deque<std::string> held;
    held.swap(_held);
    for (const std::string& line : held)
        sink(line);
    _sinks.push_back({_nextId, std::move(sink)});
    return _nextId++;
}

void Log::RemoveSink(int id) {
    std::erase_if(_sinks, [id](const Entry& e) { return e.id == id; });
}

void Log::Write(std::string_view text) {
    std::size_t start = 0;
    // The end is tested after writing, so an empty text still writes one empty line.
    while (true) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        _recent.emplace_back(line);
        if (_recent.size() > RECENT_LINES) _recent.pop_front();
        ++_written;
        if (_sinks.empty()) {
            _held.emplace_back(line);
            if (_held.size() > RECENT_LINES) _held.pop_front();
        }
        for (auto& entry : _sinks)
            entry.sink(line);
        if (end == std::string_view::npos) break;
        // A "\r\n" pair is one break.
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
        // A break at the very end adds no empty line: "a\n" writes just "a", while "a\n\nb" writes
        // "a", an empty line and "b".
        if (start >= text.size()) break;
    }
}

bool LogConsole::ButtonShown() {
    Runtime* rt = Runtime::Current();
    return rt && rt->log().consoleButtonShown;
}

void LogConsole::SetButtonShown(bool shown) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    rt->log().consoleButtonShown = shown;
    if (!shown) rt->log().consoleOpen = false;
}

void LogToStderr(std::string_view line) {
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace pw
