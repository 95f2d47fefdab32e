// Seeded random input on the real content pack: taps, clicks, drags and keys anywhere,
// operations called by name with arguments they do not expect, scene loads, pause and
// resume, on preferences files that start out broken, and on a copy of the pack with one
// file damaged at a time. The app must neither crash nor hang (the sanitizers and the test
// timeout watch for both), every run ends with status 0 or 1, and the preferences file a
// run leaves is readable.
//
// Camera pictures and videos of odd sizes and lying headers go through --camera the same
// way.
//
// The quick set runs in `make test`; PELLIWINK_RANDOM_RUNS=N runs N scripts of each kind
// (the long set: N=400, about 20 s optimised).
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "options.h"
#include "platform/prefs/prefs_store.h"
#include "run_app.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// Both tests pick start scenes here, and the damage test also adds the list's size to its run
// count: 12 names and 12 default runs allow 24 damaged files. A scene missing from this list is
// not picked at random, and the allowance for scene files falls short by one.
constexpr std::array SCENES = {"1_Loading",       "2_MainMenu",       "ListenAndPractiseMenu",
                               "LearnAndPlay",    "Pictionary",       "ARScene",
                               "Dialogue",        "SongPlay",         "SongsScene",
                               "TeacherStudents", "LettersOfTheWeek", "ListenAndSayStory"};

// Every operation the app's behaviours offer by name, and a few that do not exist.
constexpr std::array OPERATIONS = {"ARSceneController.PlayAudio",
                                   "ARSceneController.DeleteModel",
                                   "ARSceneController.OnClickHome",
                                   "ARSceneController.PlayFoundTargetSound",
                                   "ARSceneController.CloseParentalControlPanel",
                                   "FirstEntryNotice.Close",
                                   "ObjectScript.OnFoundTarget",
                                   "ObjectScript.OnLostTarget",
                                   "ObjectScript.ShowModel",
                                   "ObjectScript.HideModel",
                                   "LearnAndPlayManager.OnClickAnswer",
                                   "LearnAndPlayManager.OnClickHome",
                                   "LearnAndPlayManager.OnClickMusic",
                                   "OptionScripts.SetAnswer",
                                   "OptionScripts.SetDisable",
                                   "OptionScripts.OnClickAnswer",
                                   "OptionScripts.OnClickPlaySound",
                                   "Controller.SearchAndSayTheWord",
                                   "Controller.PlayAudio",
                                   "Controller.GoBackToLessonList",
                                   "DialogueManager.OnClickBack",
                                   "ListenAndPractiseMenu.ShowLessonHolder",
                                   "ListenAndPractiseMenu.HideLessonHolder",
                                   "ListenAndPractiseMenu.OnClickLesson",
                                   "ListenAndPractiseMenu.OnClickHome",
                                   "SixWordsController.GoToUnitList",
                                   "SongPlay.OnClickHome",
                                   "SongPlay.OnClickBack",
                                   "SongsController.OnBackPressed",
                                   "StoryController.OnBackPressed",
                                   "PictionaryItem.OnClickItem",
                                   "PictionaryManager.OnClickAlphabet",
                                   "PictionaryManager.OnClickBackToLetters",
                                   "PictionaryManager.OnClickBack",
                                   "PictionaryManager.PlaySound",
                                   "PictionaryManager.InstantPictionaryItems",
                                   "AudioManager.SetMusicVol",
                                   "AudioManager.SetSoundVol",
                                   "AudioManager.SetMusicMute",
                                   "AudioManager.SetSoundMute",
                                   "AudioManager.PlayBtnClick",
                                   "AudioManager.PlayCorrect",
                                   "HomeButton.OnClickHome",
                                   "MusicButton.OnClickMusic",
                                   "MusicButton.ShowMark",
                                   "AnimatedUI.Show",
                                   "AnimatedUI.Hide",
                                   "HowToPlay.OnClickNext",
                                   "HowToPlay.OnClickPrevious",
                                   "HowToPlay.OnClickClose",
                                   "HowToPlay.SetActiveIndicator",
                                   "LoadingManager.OnClickStart",
                                   "LoadingManager.OnClickSetting",
                                   "LoadingManager.OnClickAboutUs",
                                   "LoadingManager.OnClickHowToPlay",
                                   "LoadingManager.OnClickCloseCaution",
                                   "LoadingManager.OnClickCloseTerms",
                                   "LoadingManager.OnClickMusic",
                                   "MainMenuManager.OnClickListenPractice",
                                   "MainMenuManager.OnClickLearnPlay",
                                   "MainMenuManager.OnClickPictionary",
                                   "MainMenuManager.OnClickAR",
                                   "MainMenuManager.OnClickMusic",
                                   "StoryPlayer.Next",
                                   "StoryPlayer.Previous",
                                   "StoryPlayer.Repeat",
                                   "NoSuchClass.Op",
                                   "LoadingManager.NoSuchOp"};

// Controls the screens have, so that random clicks change scenes too.
constexpr std::array PATHS = {"/Canvas/PanelStart/BtnStart",
                              "/Canvas/BtnListen",
                              "/Canvas/BtnLearn",
                              "/Canvas/BtnPictionary",
                              "/Canvas/BtnAR",
                              "/Canvas/BtnMusic",
                              "/Canvas/BtnBack",
                              "/Canvas/BtnHome",
                              "/Canvas/BtnSpell",
                              "/Canvas/BtnDelete",
                              "/Canvas/ParentNotice/Box/BtnClose",
                              "/Canvas/PanelCaution/Box/BtnOk",
                              "/Canvas/PanelTerms/Box/ToggleDontShow",
                              "/Canvas/PanelTerms/Box/BtnOk",
                              "/Canvas/PanelLesson/Box/LessonsHolder/BtnLesson1",
                              "/Canvas/PanelLesson/Box/LessonsHolder/BtnLesson6",
                              "/CanvasLetter/PanelLetter/A",
                              "/CanvasLetter/PanelLetter/Z",
                              "/CanvasLetter/BtnBack",
                              "StoryController._story/Buttons/BtnNext",
                              "StoryController._story/Buttons/BtnPrevious",
                              "LearnAndPlayManager.panelAnswer/#0",
                              "LearnAndPlayManager.panelAnswer/#2",
                              "SixWordsController.content/#1",
                              "SixWordsController.imgCurWord",
                              "Controller.buttons[0]",
                              "Controller.buttons[9]",
                              "PictionaryManager.content/#1",
                              "PictionaryManager.canvasPlay/BtnBackToLetters",
                              "/Nothing",
                              "Nothing.field",
                              "LoadingManager.btnMusic/#99"};

// Generates script text and broken preferences from one seeded engine. Every choice draws from
// that engine in turn, so the same seed and the same order of calls give the same script; adding,
// removing or reordering a draw changes everything generated after it.
class RandomScript {
  public:
    explicit RandomScript(uint32_t seed) : _rng(seed) {}

    // Both ends are included, and lo must not exceed hi: the distribution has no defined result
    // for an empty range, so callers with a container have to rule out an empty one first.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    template <typename A>
    const char* Pick(const A& a) {
        // The upper bound is size - 1 because Int includes it. Returning the pointer is fine even
        // when the array is a temporary, since the elements point to string literals, which live
        // as long as the program.
        return a[static_cast<std::size_t>(Int(0, static_cast<int>(a.size()) - 1))];
    }

    // Returns the argument with its leading space, or nothing at all, because Make appends it
    // directly to the operation name. The seven outcomes mix a missing argument, small integers,
    // integer limits, odd floats, strings and, if badSyntax allows, text that is not one
    // well-formed argument.
    std::string Argument() {
        switch (Int(0, 6)) {
            case 0:
                return "";
            case 1:
                return " " + std::to_string(Int(-3, 60));
            case 2:
                // The smallest and largest 32-bit integers, then a number too big for 32 bits.
                return Pick(std::array{" -2147483648", " 2147483647", " 99999999999"});
            case 3:
                // 1e300 fits a double but not a float, so a conversion to float is tried as well
                // as nan and infinity.
                return Pick(std::array{" 0.5", " -1e30", " 1e300", " nan", " inf"});
            case 4:
                // An empty string, a letter, a path that climbs out of its folder, and a string
                // holding one escaped quote.
                return Pick(std::array{" \"\"", " \"A\"", " \"../../etc/passwd\"", " \"\\\"\""});
            case 5:
                if (badSyntax) return Pick(std::array{" 1 2", " \"unterminated", " @"});
                return " -1";
            default:
                return " " + std::to_string(Int(0, 8));
        }
    }
    std::string Coordinate() {
        // One coordinate in ten is extreme: huge, not a number, negative zero or almost zero. The
        // others run from -200 to 2100, past both edges of the 1920 by 1080 area that the plain
        // taps below use.
        if (Int(0, 9) == 0) return Pick(std::array{"-1e30", "1e30", "nan", "-0", "1e-300"});
        return std::to_string(Int(-200, 2100));
    }

    // Builds one command per round, so `commands` counts rounds; a round can write a second line
    // when badSyntax is set. Operands of << are evaluated left to right, which keeps the draws
    // inside one statement in a fixed order.
    std::string Make(int commands) {
        std::ostringstream s;
        for (int i = 0; i < commands; ++i) {
            // Fourteen equally likely outcomes. Cases that share a command raise its share: clicks
            // and named calls each take 2 of 14, about 21 of 150 commands.
            switch (Int(0, 13)) {
                case 0:
                    s << "tap " << Coordinate() << " " << Coordinate() << "\n";
                    break;
                case 1:
                    s << "click " << Pick(PATHS) << "\n";
                    break;
                case 2:
                    s << "click " << Pick(PATHS) << "\n";
                    break;
                case 3:
                    s << "key "
                      << (badSyntax ? Pick(std::array{"F13", ""})
                                    : Pick(std::array{"Escape", "Space", "A", "Z"}))
                      << "\n";
                    break;
                case 4:
                    // The coin flip adds the word ui to about half of the drags, so both forms of
                    // the command are covered.
                    s << "drag " << Coordinate() << " " << Coordinate() << (Int(0, 1) ? " ui" : "")
                      << "\n";
                    break;
                case 5:
                case 6:
                    s << "call " << Pick(OPERATIONS) << Argument() << "\n";
                    break;
                case 7:
                    s << (Int(0, 1) ? "app pause\n" : "app resume\n");
                    break;
                case 8:
                    s << "ar " << Pick(std::array{"found", "lost"}) << " "
                      << Pick(std::array{"CardA", "CardD", "CardH", "Nothing", "/Canvas"}) << "\n";
                    break;
                case 9:
                    s << "frames " << Int(0, 20) << "\n";
                    break;
                case 10:
                    // Tenths of a second from 0 to 3, so a wait of zero length is possible too.
                    s << "wait " << Int(0, 30) / 10.0 << "\n";
                    break;
                case 11:
                    s << Pick(std::array{"scene", "audio", "prefs", "ar targets",
                                         "dump-object /Canvas", "dump StoryController"})
                      << "\n";
                    if (badSyntax) s << Pick(std::array{"frames -1", "wait -1", "bogus"}) << "\n";
                    break;
                case 12:
                    // Longer waits, 2 to 12 whole seconds, let time-driven behaviour play out
                    // between commands. At the default 1/60 s a frame, 12 seconds is about 720
                    // frames.
                    s << "wait " << Int(2, 12) << "\n";
                    break;
                default:
                    // The default case aims inside 1920 by 1080 with whole numbers, so a share of
                    // the taps can land on something whatever Coordinate draws.
                    s << "tap " << Int(0, 1920) << " " << Int(0, 1080) << "\n";
                    break;
            }
        }
        return s.str();
    }

    // A preferences file as a crash, a full disk or another program might leave it.
    std::string BrokenPrefs() {
        // Five equally likely kinds of damage: an empty file, a missing end line, a different
        // number in the header, values that do not fit their type, and plain random bytes.
        switch (Int(0, 4)) {
            case 0:
                return "";
            case 1:
                return "pelliwink-prefs 1\ni MusicMute 1\n";  // no end line
            case 2:
                return "pelliwink-prefs 9\nend\n";
            case 3:
                // Header and end line are in order here, so the fault lies in the values alone: an
                // integer far beyond 32 bits and a float that is not a number.
                return "pelliwink-prefs 1\ni TrophyCount 99999999999999\nf MusicVol nan\nend\n";
            default: {
                // 1 to 300 bytes, zero bytes included, so the text may contain NULs and have no
                // line breaks at all.
                std::string bytes(static_cast<std::size_t>(Int(1, 300)), '\0');
                for (char& c : bytes)
                    c = static_cast<char>(Int(0, 255));
                return bytes;
            }
        }
    }

    // Returned by reference so that std::shuffle advances this same engine; with a copy, the draws
    // after the shuffle would repeat numbers the shuffle had already used.
    std::mt19937& rng() { return _rng; }

    // Whether scripts may hold lines the parser refuses (then the whole script is refused
    // before it starts, so few runs do).
    bool badSyntax = false;

  private:
    // The engine's sequence is fixed by the C++ standard but the distribution's mapping is not, so
    // a seed repeats its script only with the same standard library.
    std::mt19937 _rng;
};

class RandomInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id separates test processes that run side by side; the remove below clears
        // leftovers from an earlier process with the same id.
        dir = fs::temp_directory_path() / ("pw-random-input-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // atoi gives 0 for text that is not a number, and max lifts 0 and negative values to 1, so
        // the loops run at least once.
        if (const char* n = std::getenv("PELLIWINK_RANDOM_RUNS")) runs = std::max(1, std::atoi(n));
    }
    void TearDown() override { fs::remove_all(dir); }

    // One run of `script`; returns its exit status and keeps its output for a failure.
    int Run(const std::string& script, const std::string& scene, const fs::path& content,
            uint32_t seed, std::optional<std::string> camera = std::nullopt) {
        const fs::path file = dir / "run.script";
        std::ofstream(file, std::ios::binary) << script;
        AppOptions o;
        o.headless = true;
        o.content = content;
        o.prefs = dir / "prefs";
        o.scene = scene;
        o.script = file.string();
        o.seed = seed;
        o.camera = std::move(camera);
        std::ostringstream out;
        std::streambuf* was = std::cout.rdbuf(out.rdbuf());
        const int status = RunApp(o);
        std::cout.rdbuf(was);
        lastOutput = out.str();
        return status;
    }

    // Parses the file the run left with the store's own parser and reports its complaint. A file
    // that does not exist passes, since a run may end without storing anything.
    void ExpectPrefsReadable(const std::string& context) {
        if (!fs::exists(dir / "prefs")) return;
        std::ifstream in(dir / "prefs", std::ios::binary);
        // The empty braces are the end-of-stream iterator, so the whole file is read, zero bytes
        // and line breaks included.
        std::string text(std::istreambuf_iterator<char>(in), {});
        std::string problem;
        EXPECT_TRUE(PrefsStore::Parse(text, &problem)) << context << ": " << problem;
    }

    fs::path dir;
    int runs = 12;
    std::string lastOutput;
};

TEST_F(RandomInputTest, RandomScriptsOnEveryScreenNeitherCrashNorLoseThePreferences) {
    for (int run = 0; run < runs; ++run) {
        // The script comes from seed 1000 + run while the app gets the bare run number: run 3 uses
        // 1003 and 3. The failure text names the first of them.
        RandomScript random(1000 + static_cast<uint32_t>(run));
        // Each run starts without the previous run's preferences, so a failure depends on its own
        // seed and not on the runs before it.
        fs::remove(dir / "prefs");
        // One run in three starts on a preferences file that is broken.
        if (random.Int(0, 2) == 0)
            std::ofstream(dir / "prefs", std::ios::binary) << random.BrokenPrefs();
        // Runs 7, 15, 23 and so on may hold bad lines, so the default 12 runs include one. It has
        // to be set before Make, which reads it for each command.
        random.badSyntax = run % 8 == 7;
        const std::string scene = random.Pick(SCENES);
        const std::string script = random.Make(150);
        const int status =
            Run(script, scene, PELLIWINK_TEST_CONTENT_DIR, static_cast<uint32_t>(run));
        const std::string context = "seed " + std::to_string(1000 + run) + " on " + scene;
        // Status 1 is accepted because random commands often fail, and a failed command makes the
        // run return 1. Any other status would mean the app did not start or ended abnormally.
        EXPECT_TRUE(status == 0 || status == 1) << context << ": status " << status << "\n"
                                                << lastOutput;
        // A script the parser takes runs to its end.
        if (!random.badSyntax) {
            EXPECT_NE(lastOutput.find("scene " + scene), std::string::npos) << context << "\n"
                                                                            << lastOutput;
        }
        ExpectPrefsReadable(context);
        // An unreadable preferences file is kept under a name with this prefix; the copies are
        // deleted so that they do not pile up over a long set.
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("prefs.bad-")) fs::remove(e.path());
    }
}

// A copy of the pack in which one file at a time is cut short, emptied or has bytes
// changed: each screen that reads it says so in the log and the app goes on.
TEST_F(RandomInputTest, APackWithOneFileDamagedAtATimeNeverCrashesTheApp) {
    const fs::path pack = dir / "pack";
    // The damage is done to this copy, so the real pack stays as it was for other tests.
    fs::copy(PELLIWINK_TEST_CONTENT_DIR, pack, fs::copy_options::recursive);
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(pack)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() &&
            (ext == ".json" || ext == ".txt" || ext == ".wav" || ext == ".png" || ext == ".mesh"))
            files.push_back(e.path());
    }
    // Directory iteration has no fixed order. Sorting first makes the seeded shuffle give the same
    // sequence on every run over the same pack.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    // The seed is fixed, so a larger run count repeats the same first cases and then continues
    // with further files.
    RandomScript random(77);
    std::shuffle(files.begin(), files.end(), random.rng());
    // Every scene file, then as many others as the run count asks for.
    std::stable_partition(files.begin(), files.end(), [&](const fs::path& p) {
        return p.parent_path().filename() == "scenes";
    });
    // With 12 scenes and the default 12 runs, this is 24 files, or all of them if the pack has
    // fewer.
    const std::size_t count =
        std::min(files.size(), static_cast<std::size_t>(SCENES.size() + runs));
    for (std::size_t i = 0; i < count; ++i) {
        const fs::path& file = files[i];
        // The original bytes are kept in memory so that the file can be put back after the run;
        // the inner block closes the reader before the file is rewritten.
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::string damaged = bytes;
        switch (random.Int(0, 2)) {
            case 0:
                // Integer division: a 1001-byte file keeps its first 500 bytes.
                damaged.resize(damaged.size() / 2);
                break;
            case 1:
                damaged.clear();
                break;
            default:
                // Up to eight bytes are overwritten in place, so the size stays the same;
                // positions may repeat. The empty check matters because the index range would
                // otherwise be 0 to -1.
                for (int k = 0; k < 8 && !damaged.empty(); ++k)
                    damaged[static_cast<std::size_t>(
                        random.Int(0, static_cast<int>(damaged.size()) - 1))] =
                        static_cast<char>(random.Int(0, 255));
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        // A scene file's own scene first, else a random one.
        std::string scene = random.Pick(SCENES);
        // The stem drops folder and extension, so a file ARScene.json starts the scene ARScene and
        // the damage is met straight away.
        if (file.parent_path().filename() == "scenes") scene = file.stem().string();
        fs::remove(dir / "prefs");
        // badSyntax stays false here, so the generator leaves out its deliberately malformed
        // lines, and 60 commands in place of 150 keep each case short.
        const int status = Run(random.Make(60), scene, pack, static_cast<uint32_t>(i));
        const std::string context = fs::relative(file, pack).string() + " damaged, on " + scene;
        // 2: the first scene itself could not be read.
        EXPECT_TRUE(status == 0 || status == 1 || status == 2) << context << ": status " << status;
        ExpectPrefsReadable(context);
        // Restores the file before the next one is damaged, so there is one damaged file at a
        // time. The checks above are EXPECTs, which do not leave the loop, so a failure does not
        // skip this line.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
}

// Camera pictures and videos as a broken camera, a careless copy or an attacker might
// hand them to --camera: odd sizes (a side of one pixel), headers that claim sizes their
// data does not have (none, negative, past any cap), files cut short or with bytes
// changed, in each format the camera reads by a signature. Each run goes through the
// real --camera path (the camera module and its decoders); a source that cannot be used
// ends the run with status 2, and nothing crashes.
class CameraFile {
  public:
    explicit CameraFile(RandomScript& random) : _random(random) {}

    template <typename T, std::size_t N>
    T Of(const std::array<T, N>& a) {
        return a[static_cast<std::size_t>(_random.Int(0, static_cast<int>(N) - 1))];
    }

    // A side: mostly small, sometimes one pixel, sometimes past the cap.
    int Side() {
        switch (_random.Int(0, 5)) {
            case 0:
                return 1;
            case 1:
                return _random.Int(2, 8);
            case 2:
                return Of(std::array{4097, 5000, 32000, 65535});
            default:
                return _random.Int(9, 400);
        }
    }
    // A claim for a header that may lie: a side, nothing, or nonsense.
    long long Claim() {
        switch (_random.Int(0, 3)) {
            case 0:
                return Of(std::array{0LL, -1LL, 2147483647LL, 4294967295LL});
            default:
                return Side();
        }
    }

    std::string Pixels(long long width, long long height, int channels) {
        // What a file really holds stays small whatever its header says.
        const long long count = std::clamp(width * height * channels, 0LL, 1LL << 20);
        std::string bytes(static_cast<std::size_t>(count), '\0');
        for (char& c : bytes)
            c = static_cast<char>(_random.Int(0, 255));
        return bytes;
    }

    static void Put32(std::string& s, std::size_t at, long long v) {
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>((static_cast<unsigned long long>(v) >> (8 * i)) & 0xff);
    }

    std::string Bmp() {
        const long long w = Side(), h = Side();
        std::string s(54, '\0');
        s[0] = 'B';
        s[1] = 'M';
        const long long row = (w * 3 + 3) / 4 * 4;
        Put32(s, 10, 54);
        Put32(s, 14, 40);
        Put32(s, 18, _random.Int(0, 2) ? w : Claim());
        Put32(s, 22, _random.Int(0, 2) ? h : -Claim());
        s[26] = 1;
        s[28] = 24;
        s += Pixels(row, h, 1);
        Put32(s, 2, static_cast<long long>(s.size()));
        return s;
    }
    std::string Ppm() {
        const long long w = Side(), h = Side();
        const long long cw = _random.Int(0, 2) ? w : Claim(), ch = _random.Int(0, 2) ? h : Claim();
        return "P6\n" + std::to_string(cw) + " " + std::to_string(ch) + "\n255\n" + Pixels(w, h, 3);
    }
    std::string Y4m() {
        const long long w = Side() / 2 * 2 + 2, h = Side() / 2 * 2 + 2;
        const long long cw = _random.Int(0, 2) ? w : Claim(), ch = _random.Int(0, 2) ? h : Claim();
        std::string s = "YUV4MPEG2 W" + std::to_string(cw) + " H" + std::to_string(ch) + " F" +
                        std::to_string(_random.Int(0, 60)) + ":" +
                        std::to_string(_random.Int(0, 2)) + " Ip A1:1 C420jpeg\n";
        for (int frame = _random.Int(1, 4); frame > 0; --frame)
            s += "FRAME\n" + Pixels(w, h * 3 / 2, 1);
        return s;
    }
    std::string Png() {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(std::min(Side(), 2000));
        image.height = static_cast<png_uint_32>(std::min(Side(), 2000));
        image.format = PNG_FORMAT_RGB;
        const std::string pixels = Pixels(image.width, image.height, 3);
        if (pixels.size() < std::size_t{image.width} * image.height * 3) return Ppm();
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::string s(size, '\0');
        if (!png_image_write_to_memory(&image, s.data(), &size, 0, pixels.data(), 0, nullptr))
            return Ppm();
        s.resize(size);
        // A header claim with its checksum left as it was: the decoder must notice.
        if (_random.Int(0, 3) == 0) {
            const long long w = Claim(), h = Claim();
            for (int i = 0; i < 4; ++i) {
                s[16 + i] =
                    static_cast<char>((static_cast<unsigned long long>(w) >> (24 - 8 * i)) & 0xff);
                s[20 + i] =
                    static_cast<char>((static_cast<unsigned long long>(h) >> (24 - 8 * i)) & 0xff);
            }
        }
        return s;
    }

    // One file and the name it goes by.
    std::pair<std::string, std::string> Make() {
        std::pair<std::string, std::string> file;
        switch (_random.Int(0, 3)) {
            case 0:
                file = {"camera.bmp", Bmp()};
                break;
            case 1:
                file = {"camera.ppm", Ppm()};
                break;
            case 2:
                file = {"camera.y4m", Y4m()};
                break;
            default:
                file = {"camera.png", Png()};
                break;
        }
        std::string& bytes = file.second;
        switch (_random.Int(0, 3)) {
            case 0:
                bytes.resize(
                    static_cast<std::size_t>(_random.Int(0, static_cast<int>(bytes.size()))));
                break;
            case 1:
                for (int k = _random.Int(1, 16); k > 0 && !bytes.empty(); --k)
                    bytes[static_cast<std::size_t>(
                        _random.Int(0, static_cast<int>(bytes.size()) - 1))] =
                        static_cast<char>(_random.Int(0, 255));
                break;
            default:
                break;  // whole, with whatever its header claims
        }
        return file;
    }

  private:
    RandomScript& _random;
};

TEST_F(RandomInputTest, CameraFilesOfOddSizesAndLyingHeadersNeverCrashTheApp) {
    int refused = 0;
    for (int run = 0; run < 2 * runs; ++run) {
        RandomScript random(5000 + static_cast<uint32_t>(run));
        auto [name, bytes] = CameraFile(random).Make();
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        fs::remove(dir / "prefs");
        const int status = Run(random.Make(30), "ARScene", PELLIWINK_TEST_CONTENT_DIR,
                               static_cast<uint32_t>(run), file.string());
        const std::string context = "seed " + std::to_string(5000 + run) + ", " + name + " of " +
                                    std::to_string(bytes.size()) + " bytes";
        // 2: the camera source was refused, with its one line.
        EXPECT_TRUE(status == 0 || status == 1 || status == 2) << context << ": status " << status;
        if (status == 2) ++refused;
        fs::remove(file);
    }
    // Most files are readable pictures or clips; a run that refuses all would test little.
    EXPECT_LT(refused, 2 * runs) << "every camera file was refused";
}

}  // namespace
}  // namespace pw
