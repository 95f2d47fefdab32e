// Figures of the desktop backend, each measured side by side in one run and printed as
// rows of the table in docs/benchmarks.md:
//
//   start-up      process start to the first presented frame of the start-up screen,
//                 the app against bench/bare_window.cpp, runs taken in turn
//   whole run     the same runs to their exit: wall time, processor time, peak memory
//   screens       every scene of the pack at 1280 x 720 and 60 frames a second of frame
//                 time: the frames of its first two seconds (the fade clears, panels and
//                 elements move in) and frames at rest after five, main thread only
//   idle          the app's processor time over 10 s on the main menu, from its start
//                 and at rest
//   click->sound  a click event to the mixer rendering the first block of the sound
//                 that the click starts
//   cue error     the play position a behaviour reads in Update against the sample the
//                 device is playing at that moment
//   slow frames   silences in what the device wrote while each frame takes 50 ms
//
// Runs on SDL's dummy video driver (the software renderer) and disk audio driver unless
// the environment names others (under Xvfb: SDL_VIDEODRIVER=x11 and --only startup).
//
//   pelliwink_desktop_figures --app build-release/pelliwink
//                             --bare build-release/pelliwink_bare_window
//                             [--content DIR] [--runs N] [--only startup|screens]
//                             [--scene NAME] [--label TEXT] [--sound-seconds S]
//
// --only memory: the peak resident memory of 100 quiz questions, the tour and a walk
// through the dictionary's letters, each in a process of its own (this program again,
// with --walk SCRIPT --walk-scene NAME --prefs FILE); exit status 1 when one of them
// reaches 40 MB. Give it the installed pack (--content build/content-opus), which is
// what users run: the built pack's clips are WAV, each read whole.
// --only sound measures the sound alone: click to sound, cue error, and S seconds (60)
// of a tone while every frame takes the main thread 50 ms.
//
// --only screens with --scene NAME times that one scene's frames (quick to look at a
// change to drawing).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app_host.h"
#include "build_info.h"
#include "desktop_app.h"
#include "platform/ar/image_target_tracker.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace pw;

namespace {

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Max(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// One row of the table: what, the goal, today's figure, how to see it again.
void Row(const std::string& figure, const std::string& goal, const std::string& today,
         const std::string& command) {
    std::printf("| %s | %s | %s | %s |\n", figure.c_str(), goal.c_str(), today.c_str(),
                command.c_str());
}

struct Run {
    double firstLineMs = -1;  // to the first stdout line that begins with the marker
    double wallMs = 0;        // to its exit
    double cpuMs = 0;         // user + system
    double peakMb = 0;        // largest resident set
};

// Starts `argv`, timing the first line on its stdout that begins with `marker`, and
// its whole run.
Run RunProgram(const std::vector<std::string>& argv, const std::string& marker) {
    Run run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(fds[0]);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    std::string buffer;
    char c;
    while (read(fds[0], &c, 1) == 1) {
        if (c != '\n') {
            buffer += c;
            continue;
        }
        if (run.firstLineMs < 0 && buffer.rfind(marker, 0) == 0)
            run.firstLineMs = Ms(Clock::now() - start);
        buffer.clear();
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallMs = Ms(Clock::now() - start);
    auto ms = [](timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.peakMb = usage.ru_maxrss / 1024.0;
    return run;
}

ClipRef Tone(double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->sampleRate = AudioSystem::RATE;
    const int n = static_cast<int>(seconds * clip->sampleRate);
    for (int i = 0; i < n; ++i)
        clip->samples.push_back(0.3f * static_cast<float>(std::sin(2 * M_PI * 440.0 * i / 48000)));
    return clip;
}

// A full-screen button whose click plays a tone, and a speaker with a long tone.
std::vector<std::unique_ptr<GameObject>> SoundScene() {
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto button = std::make_unique<GameObject>("Button");
    auto* r = button->AddComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    button->AddComponent<Image>();
    auto* source = button->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetClip(Tone(0.5));
    button->AddComponent<Button>()->AddListener([source] { source->Play(); });
    canvas->AddChild(std::move(button));
    auto speaker = std::make_unique<GameObject>("Speaker");
    auto* song = speaker->AddComponent<AudioSource>();
    song->playOnAwake = false;
    song->SetClip(Tone(30));
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::move(canvas));
    roots.push_back(std::move(speaker));
    return roots;
}

std::unique_ptr<DesktopApp> OpenApp(const fs::path& content, const fs::path& prefs) {
    AppOptions options;
    options.content = content;
    options.prefs = prefs;
    options.seed = 1;
    auto opened = DesktopApp::Open(options, LinkHandling::ReportOnly);
    if (!opened) {
        std::cerr << "figures: " << opened.Error().Line() << "\n";
        return nullptr;
    }
    return std::move(opened.Value());
}

// One frame of `dt` seconds of frame time, as RunFrame runs it but without waiting for
// the clock; milliseconds of the main thread.
double TimedFrame(DesktopApp& app, double dt) {
    const auto t0 = Clock::now();
    if (!app.backend().PollEvents(app.input().Next())) app.runtime().Quit();
    app.runtime().Frame(dt);
    app.backend().EndFrame();
    return Ms(Clock::now() - t0);
}

std::string WriteScript(const fs::path& file, const std::string& text) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return file.string();
}

std::string ReadText(const fs::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return {};
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// The walks the memory figure takes, each a script from the main menu's start screen.
std::string QuizScript(int questions) {
    std::string s =
        "click /Canvas/PanelStart/BtnStart\nwait 0.8\nframes 1\n"
        "click /Canvas/BtnLearn\nwait 0.8\nframes 1\n";
    // Each question: its options slide in within 4 s; the three are tried in turn (one
    // is right); the next question comes 2.5 s after the right answer.
    for (int q = 0; q < questions; ++q)
        s += "wait 4\nclick LearnAndPlayManager.panelAnswer/#0\n"
             "click LearnAndPlayManager.panelAnswer/#1\n"
             "click LearnAndPlayManager.panelAnswer/#2\nwait 2.6\n";
    return s + "quit\n";
}

std::string DictionaryScript() {
    std::string s =
        "click /Canvas/PanelStart/BtnStart\nwait 0.8\nframes 1\n"
        "click /Canvas/BtnPictionary\nwait 0.8\nframes 1\n";
    for (char c = 'A'; c <= 'Z'; ++c)
        s += std::string("click PictionaryManager.panelLetter/") + c +
             "\nframes 30\nclick PictionaryManager.canvasPlay/BtnBackToLetters\nframes 10\n";
    return s + "quit\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "disk", 0);
    const fs::path scratch = fs::temp_directory_path() / ("pw-figures-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    setenv("SDL_DISKAUDIOFILE", (scratch / "audio.raw").c_str(), 0);

    std::string appPath, barePath, only, onlyScene, content = PELLIWINK_DEFAULT_CONTENT_DIR;
    std::string label = std::string(getenv("SDL_VIDEODRIVER")) + " video";
    int runs = 11;
    double slowSeconds = 60;
    std::string walk, walkScene = "1_Loading", walkPrefs;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--app") appPath = argv[i + 1];
        if (a == "--bare") barePath = argv[i + 1];
        if (a == "--content") content = argv[i + 1];
        if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        if (a == "--only") only = argv[i + 1];
        if (a == "--label") label = argv[i + 1];
        if (a == "--scene") onlyScene = argv[i + 1];
        if (a == "--sound-seconds") slowSeconds = std::max(1.0, std::atof(argv[i + 1]));
        if (a == "--walk") walk = argv[i + 1];
        if (a == "--walk-scene") walkScene = argv[i + 1];
        if (a == "--prefs") walkPrefs = argv[i + 1];
    }
    // One walk of the memory figure, in a process of its own: the desktop app on a clock
    // driven at 60 frames a second (a run of minutes takes seconds).
    if (!walk.empty()) {
        auto app = OpenApp(content, walkPrefs.empty() ? scratch / "prefs" : fs::path(walkPrefs));
        if (!app) return 2;
        app->backend().DriveClock(1.0 / 60);
        const int status = RunScript(app->host(), walkScene, ReadText(walk));
        app.reset();
        fs::remove_all(scratch);
        return status;
    }
    const fs::path prefs = scratch / "prefs";
    const std::string self = "`pelliwink_desktop_figures`";

    // Start-up and the whole run, the two programs in turn so that both see the same
    // machine; ratios are taken pair by pair.
    if (!appPath.empty() && !barePath.empty() && only != "screens" && only != "sound" &&
        only != "memory" && only != "playing") {
        const std::string script = WriteScript(scratch / "first-frame.txt", "scene\nquit\n");
        // The second frame is the first with the start-up screen under its fade, which
        // then begins to clear: the first a child sees anything of the screen in.
        const std::string contentScript =
            WriteScript(scratch / "content-frame.txt", "frames 1\nscene\nquit\n");
        std::vector<double> first, wall, cpu, peak, firstRatio, wallRatio, cpuRatio, peakRatio;
        std::vector<double> bareFirst, barePeak, contentFirst, contentRatio;
        for (int i = 0; i < runs; ++i) {
            const Run bare = RunProgram({barePath}, "presented");
            const Run app = RunProgram(
                {appPath, "--content", content, "--prefs", prefs.string(), "--script", script},
                "current-scene");
            const Run seen = RunProgram({appPath, "--content", content, "--prefs", prefs.string(),
                                         "--script", contentScript},
                                        "current-scene");
            contentFirst.push_back(seen.firstLineMs);
            contentRatio.push_back(seen.firstLineMs / bare.firstLineMs);
            first.push_back(app.firstLineMs);
            bareFirst.push_back(bare.firstLineMs);
            barePeak.push_back(bare.peakMb);
            peak.push_back(app.peakMb);
            firstRatio.push_back(app.firstLineMs / bare.firstLineMs);
            wallRatio.push_back(app.wallMs / bare.wallMs);
            cpuRatio.push_back(app.cpuMs / std::max(bare.cpuMs, 1.0));
            peakRatio.push_back(app.peakMb / bare.peakMb);
            wall.push_back(app.wallMs);
            cpu.push_back(app.cpuMs);
        }
        Row("start-up to the first content frame, the start-up screen under its fade (" + label +
                ")",
            label == "dummy video" ? "<= 2 x bare" : "<= 1.2 x bare",
            Fixed(Median(contentRatio), 2) + " x (app " + Fixed(Median(contentFirst), 1) +
                " ms, bare " + Fixed(Median(bareFirst), 1) + " ms)",
            self);
        Row("start-up to the first presented frame, the fade still black (" + label + ")",
            "<= 1.3 x bare",
            Fixed(Median(firstRatio), 2) + " x (app " + Fixed(Median(first), 1) + " ms, bare " +
                Fixed(Median(bareFirst), 1) + " ms)",
            self);
        Row("peak memory, start-up screen (" + label + ")", "<= 1.5 x bare",
            Fixed(Median(peakRatio), 2) + " x (app " + Fixed(Median(peak), 1) + " MB, bare " +
                Fixed(Median(barePeak), 1) + " MB)",
            self);
        Row("start-up and quit, whole process (" + label + ")", "-",
            "wall " + Fixed(Median(wallRatio), 2) + " x, processor " + Fixed(Median(cpuRatio), 2) +
                " x (app " + Fixed(Median(wall), 1) + " ms, " + Fixed(Median(cpu), 1) + " ms)",
            self);
    }
    if (only == "startup") {
        fs::remove_all(scratch);
        return 0;
    }

    // Peak memory of the desktop app (dummy video: the software renderer) on three long
    // walks, each in a process of its own, against its start-up screen alone.
    if (only == "memory") {
        const std::string me = argv[0];
        auto peak = [&](const std::string& script, const std::string& scene,
                        const fs::path& prefsFile) {
            const fs::path file = scratch / "walk.txt";
            WriteScript(file, script);
            fs::remove(prefsFile);
            return RunProgram({me, "--content", content, "--walk", file.string(), "--walk-scene",
                               scene, "--prefs", prefsFile.string()},
                              "\x01")
                .peakMb;
        };
        const fs::path walkPrefsFile = scratch / "walk-prefs";
        const double start = peak("scene\nquit\n", "1_Loading", walkPrefsFile);
        const double quiz = peak(QuizScript(100), "1_Loading", walkPrefsFile);
        const double dictionary = peak(DictionaryScript(), "1_Loading", walkPrefsFile);
        // The tour's runs in turn, each from its scene and with its stored preferences.
        double tour = 0;
        const fs::path e2e = PELLIWINK_SOURCE_DIR "/tests/e2e";
        for (int n = 1; fs::exists(e2e / ("tour." + std::to_string(n) + ".script")); ++n) {
            const std::string stem = "tour." + std::to_string(n);
            std::string scene = ReadText(e2e / (stem + ".scene"));
            scene.erase(scene.find_last_not_of(" \n") + 1);
            if (scene.empty()) scene = "1_Loading";
            fs::remove(walkPrefsFile);
            if (fs::exists(e2e / (stem + ".prefs")))
                fs::copy_file(e2e / (stem + ".prefs"), walkPrefsFile);
            const fs::path file = scratch / "walk.txt";
            WriteScript(file, ReadText(e2e / (stem + ".script")));
            tour = std::max(
                tour, RunProgram({me, "--content", content, "--walk", file.string(), "--walk-scene",
                                  scene, "--prefs", walkPrefsFile.string()},
                                 "\x01")
                          .peakMb);
        }
        auto mb = [&](double v) { return Fixed(v, 1) + " MB (" + Fixed(v / start, 2) + " x)"; };
        // The goal is checked here: the exit status says whether every walk met it.
        constexpr double GOAL_MB = 40;
        const bool met = quiz < GOAL_MB && tour < GOAL_MB && dictionary < GOAL_MB;
        Row("peak memory, desktop app (" + label +
                "): 100 quiz questions; the tour; the dictionary, every letter",
            "< 40 MB",
            mb(quiz) + "; " + mb(tour) + "; " + mb(dictionary) +
                ", against the start-up screen's " + Fixed(start, 1) + " MB" +
                (met ? "" : " (NOT MET)"),
            "`pelliwink_desktop_figures --only memory`");
        fs::remove_all(scratch);
        return met ? 0 : 1;
    }

    // Every scene at 60 frames a second of frame time.
    if (only != "sound" && only != "playing") {
        auto app = OpenApp(content, prefs);
        if (!app) return 2;
        std::string busiest, restless;
        double worstMoving = 0, worstRest = 0, longestFrame = 0;
        std::string slowest;
        long long restPresented = 0;
        for (const std::string& file : app->backend().ListPackFolder("scenes")) {
            if (file.size() < 6 || file.substr(file.size() - 5) != ".json") continue;
            const std::string scene = file.substr(0, file.size() - 5);
            if (!app->runtime().HasScene(scene) || (!onlyScene.empty() && scene != onlyScene))
                continue;
            app->runtime().LoadScene(scene);
            const double loadFrame = TimedFrame(*app, 1.0 / 60);
            std::vector<double> moving, rest;
            for (int i = 0; i < 120; ++i)
                moving.push_back(TimedFrame(*app, 1.0 / 60));
            for (int i = 0; i < 180; ++i)
                TimedFrame(*app, 1.0 / 60);
            const long long presented = app->backend().framesPresented();
            for (int i = 0; i < 120; ++i)
                rest.push_back(TimedFrame(*app, 1.0 / 60));
            const long long shown = app->backend().framesPresented() - presented;
            std::fprintf(stderr,
                         "  %-24s first 2 s: median %.2f ms, max %.2f ms; at rest: median %.3f "
                         "ms, %lld of 120 frames presented\n",
                         scene.c_str(), Median(moving), Max(moving), Median(rest), shown);
            // The AR screen has a row of its own, with a card found: its models come in
            // over the desk, and later rest.
            if (scene == "ARScene") {
                if (GameObject* notice = app->runtime().FindObject("/Canvas/ParentNotice"))
                    notice->SetActive(false);
                if (ImageTargetTracker* tracker = app->runtime().services().tracker)
                    tracker->Report("CardA", TrackingStatus::Tracked, TargetPose{});
                std::vector<double> found, foundRest;
                for (int i = 0; i < 120; ++i)
                    found.push_back(TimedFrame(*app, 1.0 / 60));
                for (int i = 0; i < 180; ++i)
                    TimedFrame(*app, 1.0 / 60);
                const long long before = app->backend().framesPresented();
                for (int i = 0; i < 120; ++i)
                    foundRest.push_back(TimedFrame(*app, 1.0 / 60));
                const long long foundShown = app->backend().framesPresented() - before;
                // A model turned a little every frame, as a finger dragging it does.
                std::vector<double> turning;
                if (GameObject* apple = app->runtime().FindObject("/CardA/GroupA/ModelApple"))
                    for (int i = 0; i < 120; ++i) {
                        apple->transform().Rotate({0, 2, 0}, Space::World);
                        turning.push_back(TimedFrame(*app, 1.0 / 60));
                    }
                // A webcam's 640 x 480 picture, new every frame, behind the models.
                std::vector<double> camera;
                {
                    CameraBackdrop picture{
                        640, 480, std::make_shared<std::vector<std::uint8_t>>(640 * 480 * 3, 128),
                        0, false};
                    app->backend().cameraBackdrop = [&picture] {
                        ++picture.serial;
                        return std::optional<CameraBackdrop>(picture);
                    };
                    for (int i = 0; i < 120; ++i)
                        camera.push_back(TimedFrame(*app, 1.0 / 60));
                    app->backend().cameraBackdrop = nullptr;
                }
                std::fprintf(stderr,
                             "  %-24s a card found, first 2 s: median %.2f ms, max %.2f ms; at "
                             "rest: median %.3f ms, %lld of 120 frames presented; a model "
                             "turning: median %.2f ms; a new camera picture every frame: "
                             "median %.2f ms\n",
                             scene.c_str(), Median(found), Max(found), Median(foundRest),
                             foundShown, Median(turning), Median(camera));
                Row("AR screen, 1280 x 720, software renderer (no camera: the desk)", "-",
                    "first 2 s " + Fixed(Median(moving), 2) + " ms a frame; at rest " +
                        Fixed(Median(rest) * 1000, 0) + " us, " + std::to_string(shown) +
                        " of 120 frames presented; a card found: at rest " +
                        Fixed(Median(foundRest) * 1000, 0) + " us, " + std::to_string(foundShown) +
                        " of 120 presented, a model turning " + Fixed(Median(turning), 2) +
                        " ms a frame; a new 640 x 480 camera picture every frame " +
                        Fixed(Median(camera), 2) + " ms a frame",
                    self);
                continue;
            }
            // The longest frame of its first 2 s, the one it loads in included.
            const double longest = std::max(loadFrame, Max(moving));
            if (longest > longestFrame) {
                longestFrame = longest;
                slowest = scene;
            }
            if (Median(moving) > worstMoving) {
                worstMoving = Median(moving);
                busiest = scene;
            }
            if (Median(rest) > worstRest) {
                worstRest = Median(rest);
                restless = scene;
            }
            restPresented = std::max(restPresented, shown);
        }
        Row("busiest animated screen, 1280 x 720, software renderer (first 2 s of each scene)",
            "< 3 ms a frame", Fixed(worstMoving, 2) + " ms (" + busiest + ")", self);
        Row("longest frame in a scene's first 2 s, its load included, 1280 x 720, software "
            "renderer",
            "<= 16.7 ms", Fixed(longestFrame, 1) + " ms (" + slowest + ")", self);
        Row("screen at rest (after 5 s), main thread", "< 0.2 ms a frame, nothing presented",
            Fixed(worstRest * 1000, 0) + " us (" + restless + "), " +
                std::to_string(restPresented) + " of 120 frames presented",
            self);
    }
    if (only == "screens") {
        fs::remove_all(scratch);
        return 0;
    }

    // While something plays, in real time: the app's processor time over 10 s of a song
    // (the fruit song), of a story stepped on every 1.5 s, and of quiz questions
    // answered, each the difference between a run that goes on for 10 s more and one
    // that stops there (the start and the way there cancel out).
    if (!appPath.empty() && (only.empty() || only == "playing")) {
        struct Playing {
            const char* what;
            const char* scene;
            std::string start, onward;  // the way there; one more second of it
        };
        std::string story, quiz;
        for (int i = 0; i < 2; ++i)
            story += "click StoryController._story/Buttons/BtnNext\nwait 1.5\n";
        const Playing walks[] = {
            {"a song playing", "ListenAndPractiseMenu",
             "call ListenAndPractiseMenu.ShowLessonHolder 6\nwait 0.5\n"
             "click /Canvas/PanelLesson/Box/LessonsHolder/BtnLesson6\nwait 4\n",
             "wait 1\n"},
            {"a story stepped on", "ListenAndPractiseMenu",
             "call ListenAndPractiseMenu.ShowLessonHolder 1\nwait 0.5\n"
             "click /Canvas/PanelLesson/Box/LessonsHolder/BtnLesson3\nwait 0.8\n",
             "click StoryController._story/Buttons/BtnNext\nwait 1\n"},
            {"the quiz", "1_Loading",
             "click /Canvas/PanelStart/BtnStart\nwait 0.8\nclick /Canvas/BtnLearn\nwait 0.8\n",
             "wait 4\nclick LearnAndPlayManager.panelAnswer/#0\n"
             "click LearnAndPlayManager.panelAnswer/#1\n"
             "click LearnAndPlayManager.panelAnswer/#2\nwait 2.6\n"},
        };
        std::string rows;
        for (const Playing& walk : walks) {
            // The quiz's onward step is a question (6.6 s); the others one second.
            const int steps = std::string(walk.what) == "the quiz" ? 3 : 10;
            const double seconds = std::string(walk.what) == "the quiz" ? 19.8 : 10;
            auto cpu = [&](int n) {
                std::string script = walk.start;
                for (int i = 0; i < n; ++i)
                    script += walk.onward;
                WriteScript(scratch / "playing.txt", script + "quit\n");
                fs::remove(prefs);
                return RunProgram(
                           {appPath, "--content", content, "--prefs", prefs.string(), "--scene",
                            walk.scene, "--script", (scratch / "playing.txt").string()},
                           "quit")
                    .cpuMs;
            };
            std::vector<double> shares;
            for (int r = 0; r < 3; ++r) {
                const double shortRun = cpu(0), longRun = cpu(steps);
                shares.push_back((longRun - shortRun) / (seconds * 10));
            }
            rows += (rows.empty() ? "" : "; ") + std::string(walk.what) + " " +
                    Fixed(Median(shares), 1) + " %";
        }
        Row("while something plays, 1280 x 720, " + label + ", one core", "< 5 % (Xvfb < 25 %)",
            rows + " (median of 3)", self + " `--only playing`");
        if (only == "playing") {
            fs::remove_all(scratch);
            return 0;
        }
    }

    // Idle on the main menu: the app's own processor time over 2 s and 12 s of running.
    if (!appPath.empty() && only != "sound") {
        auto cpuOver = [&](double seconds) {
            const std::string script =
                WriteScript(scratch / "idle.txt", "wait " + Fixed(seconds, 0) + "\nquit\n");
            return RunProgram({appPath, "--content", content, "--prefs", prefs.string(), "--scene",
                               "2_MainMenu", "--script", script},
                              "quit")
                .cpuMs;
        };
        const double shortRun = cpuOver(3), longRun = cpuOver(13), tenSeconds = cpuOver(10);
        Row("main menu idle for 10 s, one core", "< 2 %",
            Fixed(tenSeconds / 100, 1) + " % from start; " + Fixed((longRun - shortRun) / 100, 1) +
                " % at rest (its 4th to 13th s)",
            self);
    }

    // Click to sound, and cue error, on a small scene of their own.
    {
        auto app = OpenApp(content, prefs);
        if (!app) return 2;
        if (!app->backend().hasSound()) std::fprintf(stderr, "no sound device: figures skipped\n");
        app->runtime().RegisterScene("Figures", SoundScene);
        app->runtime().LoadSceneNow("Figures");
        app->runtime().time().targetFrameRate = 60;
        for (int i = 0; i < 10; ++i)
            app->RunFrame();
        auto* click = app->runtime().FindObject("/Canvas/Button")->GetComponent<AudioSource>();
        auto* song = app->runtime().FindObject("/Speaker")->GetComponent<AudioSource>();

        // The clicker watches for the sound itself, every quarter of a millisecond: the
        // play position moves when the mixer has rendered the click's first block.
        std::atomic<bool> done{false}, stop{false};
        std::vector<double> latencies;
        std::thread clicker([&] {
            std::mt19937 random(7);
            for (int i = 0; i < 40 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(60 + random() % 90));
                SDL_Event e{};
                e.type = SDL_MOUSEBUTTONDOWN;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = 640;
                e.button.y = 360;
                const auto t0 = Clock::now();
                SDL_PushEvent(&e);
                e.type = SDL_MOUSEBUTTONUP;
                SDL_PushEvent(&e);
                // A click that starts no sound within a second counts as missed.
                while (Clock::now() - t0 < std::chrono::seconds(1)) {
                    if (click->isPlaying() && click->time() > 0) {
                        latencies.push_back(Ms(Clock::now() - t0));
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(250));
                }
                stop = true;
                while (stop && !done)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            done = true;
        });
        while (!done) {
            app->RunFrame();
            if (stop) {
                click->Stop();
                stop = false;
            }
        }
        clicker.join();
        Row("click to the first sample mixed", "< 20 ms",
            "median " + Fixed(Median(latencies), 1) + " ms, max " + Fixed(Max(latencies), 1) +
                " ms (" + std::to_string(latencies.size()) + " clicks)",
            self);

        // Cue error: what Update would read against what the device plays. The block it
        // was given last is the one playing, so the sample heard is half a block behind
        // on average.
        song->Play();
        const int64_t start = app->backend().soundFramesGiven();
        const double halfBlock = app->backend().soundFramesPerBlock() / 2.0;
        std::vector<double> errors;
        for (int i = 0; i < 180; ++i) {
            app->RunFrame();
            const double seen = song->time();
            const int64_t taken = app->backend().soundFramesGiven();
            const double heard =
                (static_cast<double>(taken - start) - halfBlock) / AudioSystem::RATE;
            if (heard > 0) errors.push_back(std::fabs(seen - heard) * 1000);
        }
        Row("cue error: play position read against the sample playing", "<= 45 ms",
            "median " + Fixed(Median(errors), 1) + " ms, max " + Fixed(Max(errors), 1) + " ms",
            self);
    }

    // Slow frames: a tone playing while every frame takes the main thread 50 ms; what the
    // device wrote (the disk driver's file) is searched for silence inside the tone.
    {
        const fs::path raw = scratch / "slow-frames.raw";
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        {
            auto app = OpenApp(content, prefs);
            if (!app) return 2;
            app->runtime().RegisterScene("Figures", SoundScene);
            app->runtime().LoadSceneNow("Figures");
            app->runtime().time().targetFrameRate = 60;
            auto* song = app->runtime().FindObject("/Speaker")->GetComponent<AudioSource>();
            song->SetClip(Tone(slowSeconds + 5));
            song->Play();
            const auto until = Clock::now() + std::chrono::duration<double>(slowSeconds);
            while (Clock::now() < until) {
                app->RunFrame();
                const auto busy = Clock::now() + std::chrono::milliseconds(50);
                while (Clock::now() < busy) {
                }
            }
        }
        setenv("SDL_DISKAUDIOFILE", (scratch / "audio.raw").c_str(), 1);
        std::vector<float> samples(fs::exists(raw) ? fs::file_size(raw) / sizeof(float) : 0);
        if (std::FILE* f = std::fopen(raw.c_str(), "rb")) {
            samples.resize(std::fread(samples.data(), sizeof(float), samples.size(), f));
            std::fclose(f);
        }
        // From the tone's first sample to its last, runs of 1 ms or more of silence.
        const std::size_t frames = samples.size() / 2;
        auto silent = [&](std::size_t i) { return samples[2 * i] == 0 && samples[2 * i + 1] == 0; };
        std::size_t first = 0, last = frames;
        while (first < frames && silent(first))
            ++first;
        while (last > first && silent(last - 1))
            --last;
        int gaps = 0;
        double gapMs = 0, longest = 0;
        for (std::size_t i = first; i < last;) {
            std::size_t j = i;
            while (j < last && silent(j))
                ++j;
            if (j - i >= 48) {
                ++gaps;
                const double ms = (j - i) * 1000.0 / AudioSystem::RATE;
                gapMs += ms;
                longest = std::max(longest, ms);
            }
            i = j + 1;
        }
        Row("gaps in the sound, " + Fixed(slowSeconds, 0) + " s with 50 ms frames", "none",
            std::to_string(gaps) + " gaps, " + Fixed(gapMs, 0) + " ms in all, longest " +
                Fixed(longest, 1) + " ms (" + Fixed((last - first) / double(AudioSystem::RATE), 1) +
                " s of tone written)",
            "`pelliwink_desktop_figures --only sound`");
        fs::remove(raw);
    }
    fs::remove_all(scratch);
    return 0;
}
