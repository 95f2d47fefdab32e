// Every screen that is not a story, stepped through its texts by a runner script, with
// the real font: after each `check` line every shown text fits its label and keeps
// inside its bubble, panel or button (text_fit_fixture.h). The scripts go where a pupil
// goes: every unit's lesson buttons, every week's letters, quiz questions with their
// answers, every dictionary letter, every dialogue line, every six-words answer, the
// songs' lyrics, and the start-up screen's panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop_app.h"
#include "runner/audio_command.h"
#include "runner/script_runner.h"
#include "runner/ui_commands.h"
#include "sdl_fixture.h"
#include "text_fit_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// One scene file stands for the whole pack; when it is absent the tests skip instead of failing.
bool HasBuiltPack() {
    return fs::exists(fs::path(PELLIWINK_TEST_CONTENT_DIR) / "scenes/1_Loading.json");
}

// One test case. The name also becomes the gtest parameter name, so it must be unique and hold
// only letters, digits and underscores. A unit of 0 means that the lesson is not stored either.
struct Screen {
    std::string name;
    std::string scene;
    int unit = 0, lesson = 0;  // stored before the run; 0: none
    std::string script;
};

// For gtest's messages: a screen by its name.
void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.name;
}

std::string Repeat(int n, const std::string& lines) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += lines;
    return out;
}

// Gives one copy of the lines per value, with every @ replaced: the values 0 and 1 with "click
// b[@]\n" give "click b[0]\nclick b[1]\n". The search restarts from the front after each
// replacement, so a value that itself contains @ would never finish.
std::string ForEach(const std::vector<std::string>& values, const std::string& lines) {
    std::string out;
    for (const std::string& v : values) {
        std::string l = lines;
        for (std::size_t at; (at = l.find('@')) != std::string::npos;)
            l.replace(at, 1, v);
        out += l;
    }
    return out;
}

// Both ends are included: Numbers(0, 3) gives "0", "1", "2", "3". A range with from above to gives
// an empty list.
std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(std::to_string(i));
    return out;
}

// Builds strings only and touches no content, so gtest can register the cases even without a built
// pack; the skip happens inside the test body.
std::vector<Screen> Screens() {
    std::vector<Screen> out;
    out.push_back(
        {"LessonMenu", "ListenAndPractiseMenu", 0, 0,
         "wait 1\ncheck\n" +
             ForEach(Numbers(1, 8),
                     "call ListenAndPractiseMenu.ShowLessonHolder @\nwait 0.8\ncheck\n")});
    // Seven units with two lessons each, less the one left out, make 13 cases. Each clicks buttons
    // 0 to 3, even where the screen hides the last one; the test lets that error pass.
    for (int unit = 2; unit <= 8; ++unit)
        for (int lesson : {2, 4}) {
            if (unit == 8 && lesson == 4) continue;  // a story
            out.push_back(
                {"Letters_U" + std::to_string(unit) + "L" + std::to_string(lesson),
                 "LettersOfTheWeek", unit, lesson,
                 "wait 1\ncheck\n" +
                     ForEach(Numbers(0, 3), "click Controller.buttons[@]\nwait 0.3\ncheck\n")});
        }
    // The script does not know which answer is right, so each of the 24 rounds clicks all three in
    // turn. A round waits 4.5 and then 2.6 seconds, about 170 seconds in total.
    out.push_back({"Quiz", "LearnAndPlay", 0, 0,
                   Repeat(24,
                          "wait 4.5\ncheck\nclick LearnAndPlayManager.panelAnswer/#0\n"
                          "click LearnAndPlayManager.panelAnswer/#1\n"
                          "click LearnAndPlayManager.panelAnswer/#2\nwait 2.6\n")});
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.push_back(std::string(1, c));
    out.push_back(
        {"Dictionary", "Pictionary", 0, 0,
         "wait 1\ncheck\n" + ForEach(letters,
                                     "click PictionaryManager.panelLetter/@\nwait 0.5\ncheck\n"
                                     "click PictionaryManager.canvasPlay/BtnBackToLetters\n"
                                     "wait 0.5\n")});
    // One check at the start and one after each of the 16 key presses, so 17 for each lesson.
    for (int lesson = 3; lesson <= 6; ++lesson)
        out.push_back({"Dialogue_L" + std::to_string(lesson), "Dialogue", 1, lesson,
                       "wait 1\ncheck\n" + Repeat(16, "key Space\nwait 3.5\ncheck\n")});
    // Each pair is a unit and a lesson. Every value from 0 to 5 is checked twice, once after the
    // click on the content item and once after the click on imgCurWord, which with the opening
    // check makes 13.
    for (auto [unit, lesson] : std::vector<std::pair<int, int>>{{2, 1},
                                                                {2, 3},
                                                                {2, 5},
                                                                {3, 1},
                                                                {3, 3},
                                                                {3, 5},
                                                                {5, 1},
                                                                {5, 3},
                                                                {5, 5},
                                                                {6, 1},
                                                                {6, 3}})
        out.push_back({"SixWords_U" + std::to_string(unit) + "L" + std::to_string(lesson),
                       "TeacherStudents", unit, lesson,
                       "wait 1\ncheck\n" + ForEach(Numbers(0, 5),
                                                   "click SixWordsController.content/#@\nwait 0.8\n"
                                                   "check\nclick SixWordsController.imgCurWord\n"
                                                   "wait 0.8\ncheck\n")});
    // Nothing is clicked here; the texts are sampled every 2 seconds, 50 times, as the song moves
    // on.
    for (auto [unit, lesson] : std::vector<std::pair<int, int>>{{4, 6}, {5, 6}, {6, 6}, {7, 6}})
        out.push_back({"Song_U" + std::to_string(unit) + "L" + std::to_string(lesson), "SongsScene",
                       unit, lesson, Repeat(50, "wait 2\ncheck\n")});
    out.push_back({"AlphabetSong", "SongPlay", 1, 1, Repeat(45, "wait 2\ncheck\n")});
    // Each panel is closed again before the next is opened, so that a check sees one at a time;
    // the last stays open as the script ends.
    out.push_back({"StartUp", "1_Loading", 0, 0,
                   "wait 2\ncheck\ncall LoadingManager.OnClickSetting\nwait 1\ncheck\n"
                   "call LoadingManager.OnClickCloseSetting\nwait 1\n"
                   "call LoadingManager.OnClickAboutUs\nwait 1\ncheck\n"
                   "call LoadingManager.OnClickCloseAboutUs\nwait 1\n"
                   "call LoadingManager.OnClickHowToPlay\nwait 1\ncheck\n" +
                       Repeat(5, "call HowToPlay.OnClickNext\nwait 0.8\ncheck\n") +
                       "call LoadingManager.OnClickCloseHowToPlay\nwait 1\n"
                       "call ParentalGate.Open\nwait 1\ncheck\n"});
    out.push_back({"MainMenu", "2_MainMenu", 0, 0, "wait 2\ncheck\n"});
    out.push_back({"GrownUps", "GrownUps", 0, 0, "wait 1.5\ncheck\n"});
    out.push_back({"ArNotice", "ARScene", 0, 0, "wait 1.5\ncheck\n"});
    return out;
}

class ScreenTexts : public ::testing::TestWithParam<Screen> {};

// Stores the unit and lesson, opens the app on them, loads the scene and lets the script drive it.
// The text findings come from the check command, while steps that failed are read afterwards from
// the runner's output.
TEST_P(ScreenTexts, FitTheirLabelsAndKeepInsideTheirFrames) {
    if (!HasBuiltPack()) GTEST_SKIP() << "no built content pack at " << PELLIWINK_TEST_CONTENT_DIR;
    const Screen& screen = GetParam();
    test::TempPack scratch("screen-text-fit");
    {
        // The inner block closes the stream, so the file is completely written before the app is
        // opened with its path.
        std::ofstream prefs(scratch.root / "prefs");
        prefs << "pelliwink-prefs 1\n";
        // Unit 4 with lesson 6 writes LESSON_NUMBER 6, UNIT_NUMBER 4 and SHOWN_UNIT 4.
        if (screen.unit)
            prefs << "i LESSON_NUMBER " << screen.lesson << "\ni UNIT_NUMBER " << screen.unit
                  << "\ni SHOWN_UNIT " << screen.unit << "\n";
        prefs << "end\n";
    }
    AppOptions options;
    options.content = PELLIWINK_TEST_CONTENT_DIR;
    options.prefs = scratch.root / "prefs";
    options.seed = 1;
    options.dt = 1.0 / 20;  // long waits, few frames: the layout is what is checked
    auto opened = DesktopApp::Open(options, LinkHandling::ReportOnly, FrameTiming::Fixed);
    ASSERT_TRUE(opened) << opened.Error().Line();
    DesktopApp& app = *opened.Value();

    std::ostringstream out;
    ScriptRunner runner(app, out);
    RegisterAudioCommand(runner);
    RegisterUiCommands(runner);
    test::TextFit fit;
    int checks = 0;
    // Labels each finding with the screen and the script line, since one script runs check many
    // times. The counter lets the test tell afterwards that the command ran at all.
    runner.AddCommand("check", [&](ScriptRunner&, const ScriptCommand& command) {
        ++checks;
        fit.Check(app.runtime(),
                  screen.name + " (script line " + std::to_string(command.line) + ")");
        return std::string();
    });
    ASSERT_TRUE(runner.Prepare(screen.script)) << out.str();
    // The scene is loaded before the script starts, because the scripts themselves never load one
    // and their first steps already expect it.
    app.runtime().LoadSceneNow(screen.scene);
    runner.Run();
    // A step the script could not take would leave texts unchecked; a button that the
    // screen hides (a week of three words has no fourth) is only not there to press.
    std::istringstream lines(out.str());
    // ADD_FAILURE does not stop the loop, so one run lists every failed step.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("error") && !line.ends_with("is not active")) ADD_FAILURE() << line;
    // Without these two, a script that never reached a check, or checks that found no label, would
    // pass with nothing tested.
    EXPECT_GT(checks, 0);
    EXPECT_GT(fit.checkedLabels(), 0);
}

INSTANTIATE_TEST_SUITE_P(All, ScreenTexts, ::testing::ValuesIn(Screens()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pw
