/*
 * Feeds short scripts to the script runner and compares what it prints, line by line, with the
 * expected output. RunScript builds a headless app with a one-object scene, parses the script,
 * loads the scene and runs the commands, then hands back status and text. The object carries two
 * behaviours: Probe offers operations to call, and Chatty turns its start, key presses, pauses and
 * calls into output. Everything goes to one stream, so the tests can check order as well as
 * content, and Chatty's update counter shows how many frames ran.
 */
#include "runner/script_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless_app.h"
#include "platform/input/input.h"
#include "support/probe.h"

namespace pw {
namespace {

namespace fs = std::filesystem;
using test::Probe;

// A behaviour that talks through every output channel.
class Chatty final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Chatty";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Chatty>(*this); }
    // The names given here are the ones scripts use: `dump Chatty` prints the fields in this
    // order, and `call Chatty.Say` reaches the operation registered as Say.
    void Describe(Describer& d) override {
        d.Field("volume", volume);
        d.Field("names", names);
        d.Field("updates", updates);
        d.Op("Say", this, &Chatty::Say);
        d.Op("Open", this, &Chatty::Open);
    }
    // The event sent here appears right after the scene line in the expected outputs, so it marks
    // the moment the behaviour started.
    void Start() override {
        Analytics::Send("Fixture:Open");
        _pauseListener = Runtime::Current()->AddPauseListener(
            [](bool paused) { Log::Line(paused ? "paused" : "resumed"); });
    }
    void OnDestroy() override { _pauseListener.Reset(); }
    void Update() override {
        // Counted before the keys are looked at, so the frame that quits is counted too.
        ++updates;
        if (Input::GetKeyDown(Key::Escape)) Application::Quit();
        if (Input::GetKeyDown(Key::S)) Log::Line("s pressed");
    }
    void Say(const std::string& text) { Log::Line(text); }
    void Open(const std::string& url) { Application::OpenURL(url); }
    float volume = 0.8f;
    std::vector<std::string> names = {"a", "b"};
    int32_t updates = 0;

  private:
    Subscription _pauseListener;
};

// The status is 1 when the script was refused or a command failed, and 0 otherwise; `out` holds
// everything printed up to that point.
struct Run {
    int status;
    std::string out;
};

Run RunScript(const std::string& script, fs::path prefs = {}) {
    AppOptions options;
    options.headless = true;
    options.content = fs::temp_directory_path();
    options.prefs = prefs.empty() ? fs::path() : prefs;
    options.seed = 1;
    HeadlessApp app(options);
    app.runtime().RegisterScene("Fixture", [] {
        std::vector<std::unique_ptr<GameObject>> roots;
        auto main = std::make_unique<GameObject>("Main");
        main->AddComponent<Probe>();
        main->AddComponent<Chatty>();
        roots.push_back(std::move(main));
        return roots;
    });
    std::ostringstream out;
    ScriptRunner runner(app, out);
    // Opened links are printed through the runner, so they land in the same stream and in order
    // with the other lines, and no browser is involved.
    app.backend().onOpenUrl = [&](std::string_view url) {
        runner.Print("url " + std::string(url));
    };
    // Parsing comes before the scene is loaded, so a refused script returns with error lines and
    // no scene line.
    if (!runner.Prepare(script)) return {1, out.str()};
    app.runtime().LoadSceneNow("Fixture");
    int status = runner.Run();
    return {status, out.str()};
}

// The update count of 2 is the runner's own first frame plus the one for `key S`; calls and dumps
// run no frame. Escape makes Chatty quit, so the final `scene` prints nothing. The file link is
// turned down with a log line and does not reach the URL handler.
TEST(ScriptRunner, PrintsWhatHappensInOrder) {
    auto run = RunScript(
        "# a comment, then a blank line\n"
        "\n"
        "scene\n"
        "call Chatty.Say \"hello \\\"world\\\"\"   # trailing comment\n"
        "call Chatty.Open \"https://example.org/a b\"\n"
        "call Chatty.Open \"file:///etc/passwd\"\n"
        "key S\n"
        "call Probe.Add 3\n"
        "call Probe.Scale 2\n"
        "dump Probe\n"
        "dump Chatty\n"
        "key Escape\n"
        "scene\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "scene Fixture\n"
              "analytics Fixture:Open\n"
              "current-scene Fixture\n"
              "log hello \"world\"\n"
              "url https://example.org/a b\n"
              "log Link not opened: only http, https and mailto links are opened.\n"
              "log s pressed\n"
              "dump Probe {\"tag\":\"\",\"count\":3,\"target\":null}\n"
              "dump Chatty {\"volume\":0.8,\"names\":[\"a\",\"b\"],\"updates\":2}\n"
              "quit\n");
}

TEST(ScriptRunner, AFailedCommandPrintsItsLineAndTheScriptGoesOn) {
    auto run = RunScript(
        "call Nobody.Bump\n"
        "call Probe.Add \"three\"\n"
        "call Probe.Add 1.5\n"
        "call Probe.Bump 1\n"
        "call Probe.Missing\n"
        "call Probe.Throw\n"
        "call Probe.Bump\n"
        "dump Probe\n"
        "frames -1\n"
        "wait soon\n"
        "key F13\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "scene Fixture\n"
              "analytics Fixture:Open\n"
              "error line 1: no live behaviour of class Nobody\n"
              "error line 2: Probe.Add takes an integer\n"
              "error line 3: Probe.Add takes an integer\n"
              "error line 4: Probe.Bump takes no argument\n"
              "error line 5: Probe has no operation Missing\n"
              "error line 6: Probe.Throw threw: boom\n"
              "dump Probe {\"tag\":\"\",\"count\":1,\"target\":null}\n"
              "error line 9: frames takes a whole number, not '-1'\n"
              "error line 10: wait takes a number of seconds, not 'soon'\n"
              "error line 11: unknown key 'F13': Escape, Space or a letter\n");
}

// Both bad lines are reported, so parsing goes on after the first error. The valid `frames 1` does
// not run either, as the missing scene line shows.
TEST(ScriptRunner, AMalformedScriptRunsNothing) {
    auto run = RunScript("frames 1\nteleport 3\ncall \"Probe.Bump\nquit\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "error line 2: unknown command 'teleport'\n"
              "error line 3: unterminated string\n");
}

// The second dump adds one frame for the 0.01 s wait, which is shorter than a frame and rounds up,
// and two for `frames 2`: 49 + 1 + 2 = 52.
TEST(ScriptRunner, WaitRunsFramesOfFrameTime) {
    // The runner's own first frame, then 0.8 s at 1/60 s: 48 frames; then 0.01 s: one.
    auto run = RunScript("wait 0.8\ndump Chatty\nwait 0.01\nframes 2\ndump Chatty\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"updates\":49}"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"updates\":52}"), std::string::npos) << run.out;
}

TEST(ScriptRunner, PrefsListsEveryStoredValue) {
    fs::path dir = fs::temp_directory_path() / ("pw-runner-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // The block ends this store's life before the app opens the same file, so the two are not
        // open together.
        PrefsStore seed(dir / "prefs");
        seed.SetInt("TrophyCount", 4);
        seed.SetFloat("MusicVol", 0.25f);
    }
    auto run = RunScript("prefs\n", dir / "prefs");
    // The values come out in name order, not in the order they were set.
    EXPECT_EQ(run.out,
              "scene Fixture\nanalytics Fixture:Open\npref MusicVol=0.25\npref TrophyCount=4\n");
    fs::remove_all(dir);
}

// Pause and resume reach the listeners at once, once per change, without a frame.
TEST(ScriptRunner, AppPauseAndResumeReachThePauseListeners) {
    // The repeated pause and resume print nothing. The update count stays at 1, the runner's first
    // frame, which shows that `app` commands run no frame. An unknown word and a missing one give
    // the same usage error.
    auto run = RunScript(
        "app pause\n"
        "app pause\n"
        "dump Chatty\n"
        "app resume\n"
        "app resume\n"
        "app sleep\n"
        "app\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "scene Fixture\n"
              "analytics Fixture:Open\n"
              "log paused\n"
              "dump Chatty {\"volume\":0.8,\"names\":[\"a\",\"b\"],\"updates\":1}\n"
              "log resumed\n"
              "error line 6: usage: app pause|resume\n"
              "error line 7: usage: app pause|resume\n");
}

// The parser knows `ar`, or the script would have been refused before the scene line. The command
// fails when it runs instead, so the scene starts first and the status is 1.
TEST(ScriptRunner, CommandsOfLaterFacilitiesSayTheyAreMissing) {
    auto run = RunScript("ar found cat\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.out,
        "scene Fixture\nanalytics Fixture:Open\nerror line 1: ar is not available in this build\n");
}

}  // namespace
}  // namespace pw
