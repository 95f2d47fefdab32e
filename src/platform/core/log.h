// The app's log: a stream of single lines without levels.
//
// Every line goes to each registered sink in the order the sinks were added. The
// runtime keeps the last lines for the in-app log console; the headless runner adds a
// sink that prints them, tests add one that collects them. A line with a line break in
// it is split, so a sink only ever sees single lines. Lines written while no sink is
// attached (while the app is being set up, say: a preferences file that cannot be read)
// are held, the last RECENT_LINES of them, and go to the first sink that attaches, in
// order.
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
    // Lines written since the start; tells a view of Recent() that it changed.
    long long linesWritten() const { return _written; }

    // The in-app console's state: whether its popup button shows, and whether the
    // overlay with the recent lines is open. The desktop backend draws both and opens
    // and closes the overlay when the button is pressed; headless, nothing is drawn.
    bool consoleButtonShown = false;
    bool consoleOpen = false;

  private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> _sinks;
    int _nextId = 1;
    std::deque<std::string> _recent;
    long long _written = 0;
    std::deque<std::string> _held;  // written while no sink was attached
};

// The console switch the screens use (the start-up screen's s and c keys); hiding the
// button closes the overlay too. Does nothing when no runtime is current.
struct LogConsole {
    static bool ButtonShown();
    static void SetButtonShown(bool shown);
};

// A sink that writes to stderr.
void LogToStderr(std::string_view line);

}  // namespace pw
