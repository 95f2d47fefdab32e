// The app's log: a stream of single lines without levels.
//
// Every line goes to each registered sink in the order the sinks were added. The
// runtime keeps the last lines for the in-app log console; the headless runner adds a
// sink that prints them, tests add one that collects them. A line with a line break in
// it is split, so a sink only ever sees single lines.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class Log {
  public:
    using Sink = std::function<void(std::string_view line)>;

    // Writes one line to the log of the current runtime (or to stderr when there is none).
    static void Line(std::string_view text);

    int AddSink(Sink sink);
    void RemoveSink(int id);
    void Write(std::string_view text);

    // The last lines written, oldest first, for the in-app console.
    const std::deque<std::string>& Recent() const { return _recent; }
    static constexpr std::size_t RECENT_LINES = 300;

  private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> _sinks;
    int _nextId = 1;
    std::deque<std::string> _recent;
};

// A sink that writes to stderr.
void LogToStderr(std::string_view line);

}  // namespace pw
