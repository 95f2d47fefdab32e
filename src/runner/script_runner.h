// The runner: carries out a script against a running app and prints what happens.
//
// It runs one frame, then the commands in order. Commands that feed input (`key`,
// `click`, `tap`, `drag`, ...) run the frame that sees the input. Output lines, in the
// order things happen: `log TEXT`, `scene NAME`, `analytics NAME`, `url URL`, `quit`,
// `error TEXT`, and the answers of the query commands. A script with a malformed line
// runs nothing; a command that fails prints `error line N: ...` and the script goes
// on. Run() returns 0, or 1 when anything failed. The app host adds `mic FILE|none|refuse`
// (what the record button hears), as the desktop adds `screenshot`.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/subscription.h"
#include "runner/script.h"

namespace pw {

class Runtime;
class Input;
class PrefsStore;

// What the runner drives: the headless app steps frames of fixed time, the desktop
// window steps them by its clock.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    virtual Runtime& runtime() = 0;
    virtual Input& input() = 0;
    virtual PrefsStore& prefs() = 0;
    virtual void RunFrame() = 0;
};

class ScriptRunner {
  public:
    // A command's handler returns an error text, empty on success.
    using Handler = std::function<std::string(ScriptRunner&, const ScriptCommand&)>;

    ScriptRunner(ScriptHost& host, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Adds or replaces a command.
    void AddCommand(std::string name, Handler handler);

    // Reads a script; prints an `error` line for each malformed line and returns false
    // when there is any, so that nothing runs.
    bool Prepare(const std::string& scriptText);
    // Runs one frame, then the prepared commands. Returns 0, or 1 when anything failed.
    int Run();

    // For command handlers.
    ScriptHost& host() { return _host; }
    void Print(std::string_view line);
    // Runs frames until `n` ran or the app quit.
    void RunFrames(long long n);
    bool stopped() const { return _stopped; }

  private:
    void AfterFrame();
    void Stop();

    ScriptHost& _host;
    std::ostream& _out;
    std::map<std::string, Handler, std::less<>> _commands;
    std::vector<ScriptCommand> _script;
    int _logSink = 0;
    Subscription _sceneListener;
    bool _stopped = false;
};

// The shortest decimal text that reads back as the same number.
std::string FormatNumber(double value);
std::string FormatNumber(float value);

}  // namespace pw
