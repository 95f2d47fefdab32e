// The record button through the runner on the built pack: `--microphone FILE` and the
// script's `mic`, the button only where a microphone is, the dialogue's taps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "options.h"
#include "run_app.h"
#include "support/test_assets.h"

namespace pw {
namespace {

namespace fs = std::filesystem;
using test::QUIET;

// Each test gets a folder of its own that lives from SetUp to TearDown. All Run calls of one test
// share it, so preferences and progress that one run leaves are what the next run starts on. The
// output and errors fields hold the latest run only.
struct MicRun : ::testing::Test {
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder. An
        // id can come round again, so remove_all first clears what an earlier process may have
        // left under the same name.
        dir = fs::temp_directory_path() / ("pw-mic-" + std::to_string(getpid()) + "-" +
                                           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The stream is a temporary, closed at the end of the statement, so the whole sound is on
        // disk before a run opens it.
        std::ofstream(dir / "said.wav", std::ios::binary)
            << test::Pcm16Wav(test::Spoken({{0.3, QUIET}, {0.8, -25}, {2, QUIET}}, 16000), 16000);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the app inside the test process and returns its exit status. With no value in mic the
    // run is as if --microphone had not been given.
    int Run(const std::string& script, std::optional<std::string> mic,
            const std::string& scene = "1_Loading") {
        std::ofstream(dir / "run.script", std::ios::binary) << script;
        AppOptions o;
        o.headless = true;
        o.content = PELLIWINK_TEST_CONTENT_DIR;
        o.prefs = dir / "prefs";
        o.scene = scene;
        o.script = (dir / "run.script").string();
        // A fixed seed makes two runs of the same script comparable line by line, which the first
        // test relies on.
        o.seed = 1;
        o.microphone = std::move(mic);
        std::ostringstream out, err;
        // The app prints to the global streams, so their buffers are swapped for the run. They
        // must be put back before out and err go out of scope, or cout and cerr would point at
        // destroyed buffers.
        std::streambuf* was = std::cout.rdbuf(out.rdbuf());
        std::streambuf* wasErr = std::cerr.rdbuf(err.rdbuf());
        const int status = RunApp(o);
        std::cout.rdbuf(was);
        std::cerr.rdbuf(wasErr);
        output = out.str();
        errors = err.str();
        return status;
    }
    // True only for a whole line. The newline put in front lets the first line match too: with
    // output "a\nb\n", Printed("a") looks for "\na\n" in "\na\nb\n".
    bool Printed(const std::string& line) const {
        return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
    }

    fs::path dir;
    std::string output, errors;
};

// The six words of unit 5, lesson 3, up to the pupil's answer "It is milk.".
const std::string TO_THE_ANSWER =
    "click /Canvas/PanelStart/BtnStart\nwait 0.8\nframes 1\nclick /Canvas/BtnListen\nwait 0.8\n"
    "frames 1\ncall ListenAndPractiseMenu.ShowLessonHolder 5\nwait 0.5\n"
    "call ListenAndPractiseMenu.OnClickLesson 3\nwait 0.8\nframes 1\n"
    "click SixWordsController.content/#1\nwait 0.5\nclick SixWordsController.imgCurWord\nframes "
    "2\n";

TEST_F(MicRun, WithoutAMicrophoneTheScreenIsAsItWasAndWithOneTheAnswerCanBeSaid) {
    const std::string script = TO_THE_ANSWER +
                               "dump-object /SayItYourself/Group\n"
                               "click /SayItYourself/Group/Mic\nframes 1\n"
                               "click /SayItYourself/Notice/Panel/Start\nframes 1\n"
                               "dump SayItYourself\nwait 6\ndump SayItYourself\n";
    EXPECT_EQ(Run(script, std::nullopt), 1);
    EXPECT_EQ(output.find("SayItYourself {"), std::string::npos) << output;
    EXPECT_NE(output.find("error line 16: no object at /SayItYourself/Group"), std::string::npos)
        << output;
    // Kept as a copy because the next Run overwrites output.
    const std::string without = output;

    EXPECT_EQ(Run(script, (dir / "said.wav").string()), 0) << output;
    EXPECT_NE(output.find("dump SayItYourself {\"_state\":\"Recording\""), std::string::npos)
        << output;
    EXPECT_NE(output.find("dump SayItYourself {\"_state\":\"Done\",\"_stars\":3"),
              std::string::npos)
        << output;
    // Up to the answer, both runs printed the same.
    EXPECT_EQ(output.substr(0, output.find("object /SayItYourself")),
              without.substr(0, without.find("error line 16")));
}

TEST_F(MicRun, TheGrownUpsCornersSettingTakesTheButtonAway) {
    // The progress file lies beside the preferences file under the same name plus ".progress". It
    // is written before the run, so the app starts with the setting already off.
    std::ofstream(dir / "prefs.progress")
        << "pelliwink-progress 1\nsetting say-it-yourself 0\nend\n";
    EXPECT_EQ(Run(TO_THE_ANSWER + "dump SayItYourself\n", (dir / "said.wav").string()), 1);
    EXPECT_NE(output.find("no live behaviour of class SayItYourself"), std::string::npos) << output;
    // And turned on again in the corner, it is back.
    EXPECT_EQ(Run("call SayItSetting.Set 1\n", std::nullopt, "GrownUps"), 0) << output;
    // The same script that ended with 1 now ends with 0. Only the shared folder links the runs, so
    // the setting made in the corner has outlived its own run.
    EXPECT_EQ(Run(TO_THE_ANSWER + "dump SayItYourself\n", (dir / "said.wav").string()), 0)
        << output;
}

TEST_F(MicRun, TheScriptsMicCommandFeedsRefusesOrTakesAwayTheMicrophone) {
    std::ofstream(dir / "notes.txt") << "not a sound";
    const std::string script = "mic " + (dir / "missing.wav").string() + "\nmic " +
                               (dir / "notes.txt").string() + "\nmic refuse\n" + TO_THE_ANSWER +
                               "call SayItYourself.Press\ncall SayItYourself.NoticeStart\n"
                               "frames 1\ndump SayItYourself\n"
                               "mic none\ncall SixWordsController.GoToUnitList\nwait 1\n";
    // Status 1 comes from the two bad files. Both errors are reported and the later commands still
    // run, so a failed command does not stop a script.
    EXPECT_EQ(Run(script, std::nullopt), 1);
    EXPECT_TRUE(
        Printed("error line 1: mic " + (dir / "missing.wav").string() + ": no such sound file"))
        << output;
    EXPECT_NE(output.find("error line 2: mic " + (dir / "notes.txt").string() +
                          ": not a WAV file the app can play"),
              std::string::npos)
        << output;
    EXPECT_TRUE(
        Printed("log Say it yourself: permission to use the microphone was refused; the "
                "record button is hidden."))
        << output;
    EXPECT_NE(output.find("dump SayItYourself {\"_state\":\"Hidden\""), std::string::npos)
        << output;

    // The same bad file given on the command line is a failure to start: status 2 and a message on
    // the error stream, where the script's mic command reports in the output and goes on.
    EXPECT_EQ(Run("quit\n", (dir / "notes.txt").string()), 2);
    EXPECT_NE(errors.find("pelliwink: --microphone " + (dir / "notes.txt").string()),
              std::string::npos)
        << errors;
}

TEST_F(MicRun, APressOnTheButtonIsNoTapForTheDialogue) {
    // The run opens the Dialogue scene directly, without the menus, so lesson and unit are set in
    // the preferences file beforehand.
    std::ofstream(dir / "prefs") << "pelliwink-prefs 1\ni LESSON_NUMBER 5\ni UNIT_NUMBER 2\nend\n";
    // The first line, then a tap on the microphone (its notice), then one beside it.
    const std::string script =
        "key Space\nwait 2.5\ntap 380 560\nframes 2\ndump SayItYourself\n"
        "call SayItYourself.NoticeNotNow\ndump DialogueManager\ntap 640 400\nframes 2\n"
        "dump DialogueManager\n";
    EXPECT_EQ(Run(script, (dir / "said.wav").string(), "Dialogue"), 0) << output;
    EXPECT_NE(output.find("dump SayItYourself {\"_state\":\"Notice\""), std::string::npos)
        << output;
    // The microphone's tap typed nothing; the other one types the next line.
    const auto first = output.find("\"_isTyping\":false");
    // The second search starts where the first match was, so only a later dump can satisfy it. Had
    // the microphone's tap started the typing, the first dump would say true and no true would
    // follow a false.
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_NE(output.find("\"_isTyping\":true", first), std::string::npos) << output;
}

}  // namespace
}  // namespace pw
