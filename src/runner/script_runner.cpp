/*
 * Runs a script against an app, frame by frame, and writes the results and the app's own events as
 * lines of text. Prepare parses the script and refuses it as a whole if a line is bad or names a
 * command not in the table; Run then calls the handlers in script order. A handler returns an
 * empty string for success, or the text of an error. Commands from other files have to be added
 * before Run, and those with new names before Prepare. The runtime has to outlive the runner,
 * whose callbacks it holds.
 */
#include "runner/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/describe.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "runner/object_path.h"

namespace pw {

// Gives the shortest text that reads back as the same double, whatever the locale. to_chars writes
// no terminating null, so the string ends at `r.ptr`.
std::string FormatNumber(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Has its own overload because widening changes the shortest form: 0.1f prints as `0.1`, but
// widened to double it would be `0.10000000149011612`.
std::string FormatNumber(float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

namespace {

std::string Expect(const ScriptCommand& cmd, std::size_t min, std::size_t max, const char* usage) {
    if (cmd.args.size() < min || cmd.args.size() > max) return std::string("usage: ") + usage;
    return {};
}

// The word has to be used up to its end: `3x`, `-1`, a quoted number and one too big for long long
// are refused.
bool ParseCount(const ScriptWord& w, long long& out) {
    if (w.quoted) return false;
    auto r = std::from_chars(w.text.data(), w.text.data() + w.text.size(), out);
    return r.ec == std::errc() && r.ptr == w.text.data() + w.text.size() && out >= 0;
}

// from_chars also reads `inf`, which passes `>= 0`; without the isfinite test, `wait inf` would
// have no end time to reach.
bool ParseSeconds(const ScriptWord& w, double& out) {
    if (w.quoted) return false;
    auto r = std::from_chars(w.text.data(), w.text.data() + w.text.size(), out);
    return r.ec == std::errc() && r.ptr == w.text.data() + w.text.size() && out >= 0 &&
           std::isfinite(out);
}

// An operation argument: an integer, a decimal number or a quoted string.
bool ParseArg(const ScriptWord& w, OperationArg& out) {
    // Quotes decide the type: `"5"` is passed as a string, 5 as an integer and 5.0 as a float.
    if (w.quoted) {
        out = w.text;
        return true;
    }
    const char* first = w.text.data();
    const char* last = first + w.text.size();
    long long i = 0;
    auto ri = std::from_chars(first, last, i);
    if (ri.ec == std::errc() && ri.ptr == last) {
        // 3000000000, for example, is an error here and is not tried as a float.
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    float f = 0;
    auto rf = std::from_chars(first, last, f);
    if (rf.ec == std::errc() && rf.ptr == last && std::isfinite(f)) {
        out = f;
        return true;
    }
    return false;
}

std::string CmdFrames(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Expect(cmd, 1, 1, "frames N"); !e.empty()) return e;
    long long n = 0;
    if (!ParseCount(cmd.args[0], n))
        return "frames takes a whole number, not '" + cmd.args[0].text + "'";
    r.RunFrames(n);
    return {};
}

std::string CmdWait(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Expect(cmd, 1, 1, "wait SECONDS"); !e.empty()) return e;
    double seconds = 0;
    if (!ParseSeconds(cmd.args[0], seconds))
        return "wait takes a number of seconds, not '" + cmd.args[0].text + "'";
    Runtime& rt = r.host().runtime();
    // Frame time, not the clock: with a fixed step this is S / dt frames, rounded up.
    const double until = rt.time().time + seconds;
    // The margin absorbs rounding in the summed time: ten steps of 0.1 add up to
    // 0.9999999999999999 in doubles, so without it a wait of 1 could take an eleventh frame. The
    // test of stopped() is needed because RunFrames does nothing after a stop, so the time would
    // stand still and the loop would not end.
    while (!r.stopped() && rt.time().time + 1e-6 < until)
        r.RunFrames(1);
    return {};
}

std::string CmdCall(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Expect(cmd, 1, 2, "call CLASS.OP [ARG]"); !e.empty()) return e;
    const std::string& target = cmd.args[0].text;
    std::size_t dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        return "call takes CLASS.OP, not '" + target + "'";
    std::string type = target.substr(0, dot);
    std::string op = target.substr(dot + 1);
    OperationArg arg;
    if (cmd.args.size() == 2 && !ParseArg(cmd.args[1], arg))
        return "bad argument '" + cmd.args[1].text +
               "': an integer, a decimal number or a \"string\"";
    Behaviour* b = r.host().runtime().FindBehaviour(type);
    if (!b) return "no live behaviour of class " + type;
    auto operation = FindOperation(*b, op);
    if (!operation) return type + " has no operation " + op;
    // An exception becomes this command's error and the script goes on. The catch-all is needed
    // because Run itself catches only std::exception.
    try {
        if (auto called = operation->call(arg); !called)
            return type + "." + op + " " + called.Error().problem;
    } catch (const std::exception& e) {
        return type + "." + op + " threw: " + e.what();
    } catch (...) {
        return type + "." + op + " threw";
    }
    return {};
}

std::string CmdKey(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Expect(cmd, 1, 1, "key NAME"); !e.empty()) return e;
    Key key;
    if (!KeyFromName(cmd.args[0].text, key))
        return "unknown key '" + cmd.args[0].text + "': Escape, Space or a letter";
    // The key goes into the input's next state, so a frame has to run before the following command
    // for the app to see it.
    r.host().input().Next().keysDown.insert(key);
    r.RunFrames(1);
    return {};
}

std::string CmdScene(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Expect(cmd, 0, 0, "scene"); !e.empty()) return e;
    r.Print("current-scene " + r.host().runtime().sceneName());
    return {};
}

// `dump CLASS [PATH]`: the first live behaviour of CLASS, or the one on the object at PATH
// (a scene with several of a class, such as one TargetScript per card).
std::string CmdDump(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Expect(cmd, 1, 2, "dump CLASS [PATH]"); !e.empty()) return e;
    const std::string& type = cmd.args[0].text;
    Behaviour* b = nullptr;
    if (cmd.args.size() == 2) {
        ObjectPathResult at = ResolveObjectPath(r.host().runtime(), cmd.args[1].text);
        if (!at.object) return at.error;
        for (const auto& c : at.object->components())
            if (auto* candidate = dynamic_cast<Behaviour*>(c.get());
                candidate && candidate->TypeName() == type) {
                b = candidate;
                break;
            }
        if (!b) return cmd.args[1].text + " has no behaviour of class " + type;
    } else {
        b = r.host().runtime().FindBehaviour(type);
        if (!b) return "no live behaviour of class " + type;
    }
    r.Print("dump " + type + " " + FieldsToJson(*b).dump());
    return {};
}

// `app pause` / `app resume`: the app goes to the background or comes back, at once,
// between frames.
std::string CmdApp(ScriptRunner& r, const ScriptCommand& cmd) {
    constexpr const char* USAGE = "app pause|resume";
    if (auto e = Expect(cmd, 1, 1, USAGE); !e.empty()) return e;
    const ScriptWord& what = cmd.args[0];
    if (what.quoted || (what.text != "pause" && what.text != "resume"))
        return std::string("usage: ") + USAGE;
    r.host().runtime().SetPaused(what.text == "pause");
    return {};
}

std::string CmdPrefs(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Expect(cmd, 0, 0, "prefs"); !e.empty()) return e;
    for (const auto& [key, value] : r.host().prefs().entries()) {
        // std::to_string would give a float six decimals, 0.5 as `0.500000`; FormatNumber gives
        // `0.5`.
        std::string text = value.type == PrefsStore::Value::Type::Int ? std::to_string(value.i)
                                                                      : FormatNumber(value.f);
        r.Print("pref " + key + "=" + text);
    }
    return {};
}

}  // namespace

// Log, scene, analytics and error lines go through Print as they are reported, so they come out in
// order with the commands' own output. The callbacks hold `this`, so the runner must stay at its
// address while they are set.
ScriptRunner::ScriptRunner(ScriptHost& host, std::ostream& out) : _host(host), _out(out) {
    Runtime& rt = host.runtime();
    _logSink =
        rt.log().AddSink([this](std::string_view line) { Print("log " + std::string(line)); });
    _sceneListener =
        rt.AddSceneLoadedListener([this](const std::string& name) { Print("scene " + name); });
    rt.SetAnalyticsHandler([this](std::string_view e) { Print("analytics " + std::string(e)); });
    rt.SetErrorHandler([this](std::string_view e) { Print("error " + std::string(e)); });

    AddCommand("frames", CmdFrames);
    AddCommand("wait", CmdWait);
    AddCommand("call", CmdCall);
    AddCommand("key", CmdKey);
    AddCommand("scene", CmdScene);
    AddCommand("dump", CmdDump);
    AddCommand("prefs", CmdPrefs);
    AddCommand("app", CmdApp);
    AddCommand("quit", [](ScriptRunner& r, const ScriptCommand& cmd) {
        if (auto e = Expect(cmd, 0, 0, "quit"); !e.empty()) return e;
        r.Stop();
        return std::string();
    });
    // The UI, audio and desktop commands are added by their own files (RegisterUiCommands,
    // RegisterAudioCommand, the desktop app's screenshot); until then, and for facilities
    // this build does not have, a command says so.
    for (const char* later : {"click", "tap", "drag", "dump-object", "audio", "ar"}) {
        // The entry lets a script that uses the name pass Prepare; the error comes only when the
        // line is run. AddCommand with the same name replaces it. Capturing the bare pointer is
        // enough, as it points to a string literal.
        AddCommand(later, [later](ScriptRunner&, const ScriptCommand&) {
            return std::string(later) + " is not available in this build";
        });
    }
    AddCommand("screenshot", [](ScriptRunner&, const ScriptCommand&) {
        return std::string("screenshot needs the desktop window; headless runs draw nothing");
    });
}

// Takes back the constructor's hooks, since a callback left behind would call Print on a dead
// object. The analytics and error handlers are cleared, not set back to earlier ones.
ScriptRunner::~ScriptRunner() {
    Runtime& rt = _host.runtime();
    rt.log().RemoveSink(_logSink);
    _sceneListener.Reset();
    rt.SetAnalyticsHandler(nullptr);
    rt.SetErrorHandler(nullptr);
}

void ScriptRunner::AddCommand(std::string name, Handler handler) {
    _commands[std::move(name)] = std::move(handler);
}

// Flushing after each line gets the output so far to the stream's target even if a later command
// hangs or crashes.
void ScriptRunner::Print(std::string_view line) {
    _out << line << '\n';
    _out.flush();
}

// The first call wins, so `quit` is printed once even when the script and the app both ask to
// stop.
void ScriptRunner::Stop() {
    if (_stopped) return;
    _stopped = true;
    Print("quit");
}

void ScriptRunner::AfterFrame() {
    if (_host.runtime().quitRequested()) Stop();
}

// The stop flag is looked at before each frame: if the app asks to quit in the third frame of
// `frames 100`, three frames run. A count of 0 runs none.
void ScriptRunner::RunFrames(long long n) {
    for (long long i = 0; i < n && !_stopped; ++i) {
        _host.RunFrame();
        AfterFrame();
    }
}

// Replaces the script held so far, and leaves it empty if there is any problem. The caller has to
// check the result, because Run on an empty script still runs its first frame and returns 0.
bool ScriptRunner::Prepare(const std::string& scriptText) {
    ScriptParse parse = ParseScript(scriptText);
    std::vector<std::pair<int, std::string>> problems;
    for (const auto& p : parse.problems)
        problems.emplace_back(p.line, p.text);
    for (const auto& cmd : parse.commands)
        if (!_commands.count(cmd.name))
            problems.emplace_back(cmd.line, "unknown command '" + cmd.name + "'");
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, text] : problems)
        Print("error line " + std::to_string(line) + ": " + text);
    _script = std::move(parse.commands);
    if (!problems.empty()) _script.clear();
    return problems.empty();
}

// Runs one frame before the first command, and if the app quits in it no command runs. A failed
// command does not end the script, but makes the result 1; lines from the runtime's error handler
// are printed without changing the result.
int ScriptRunner::Run() {
    bool failed = false;
    RunFrames(1);
    for (const auto& cmd : _script) {
        if (_stopped) break;
        std::string err;
        try {
            // The lookup is used unchecked: Prepare has already refused scripts with names missing
            // from the table.
            err = _commands.find(cmd.name)->second(*this, cmd);
        } catch (const std::exception& e) {
            err = cmd.name + " threw: " + e.what();
        }
        if (!err.empty()) {
            Print("error line " + std::to_string(cmd.line) + ": " + err);
            failed = true;
        }
    }
    return failed ? 1 : 0;
}

}  // namespace pw
