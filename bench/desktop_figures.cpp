// Figures of the desktop backend, measured side by side in one run:
//
//   start-up      process start to the first presented frame, the app (content pack
//                 loaded, first scene drawn) against bench/bare_window.cpp
//   frame time    the slowest scene of the pack at 1280 x 720 (the busiest screen):
//                 one whole frame, update and drawing, as the pacer would time it
//   click->sound  a click event to the mixer rendering the first block of the sound
//                 that the click starts
//   cue error     the play position a behaviour reads in Update against the sample the
//                 device is playing at that moment
//
// Runs on SDL's dummy video driver (the software renderer) and disk audio driver unless
// the environment names others.
//
//   pelliwink_desktop_figures --app build/pelliwink --bare build/pelliwink_bare_window
//                             [--content DIR] [--runs N]
#include <fcntl.h>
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

#include "build_info.h"
#include "desktop_app.h"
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

// Milliseconds from starting `argv` to a line on its stdout that begins with `marker`.
double TimeToLine(const std::vector<std::string>& argv, const std::string& marker) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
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
    double ms = -1;
    char c;
    while (read(fds[0], &c, 1) == 1) {
        if (c != '\n') {
            buffer += c;
            continue;
        }
        if (ms < 0 && buffer.rfind(marker, 0) == 0) ms = Ms(Clock::now() - start);
        buffer.clear();
    }
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return ms;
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

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "disk", 0);
    const fs::path scratch = fs::temp_directory_path() / ("pw-figures-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    setenv("SDL_DISKAUDIOFILE", (scratch / "audio.raw").c_str(), 0);

    std::string appPath, barePath, content = PELLIWINK_DEFAULT_CONTENT_DIR;
    int runs = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--app") appPath = argv[i + 1];
        if (a == "--bare") barePath = argv[i + 1];
        if (a == "--content") content = argv[i + 1];
        if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    }
    const fs::path prefs = scratch / "prefs";

    // Start-up, alternating the two programs so that both see the same machine.
    if (!appPath.empty() && !barePath.empty()) {
        const fs::path script = scratch / "first-frame.txt";
        std::FILE* f = std::fopen(script.c_str(), "w");
        std::fputs("scene\nquit\n", f);
        std::fclose(f);
        std::vector<double> app, bare;
        for (int i = 0; i < runs; ++i) {
            bare.push_back(TimeToLine({barePath}, "presented"));
            app.push_back(TimeToLine({appPath, "--content", content, "--prefs", prefs.string(),
                                      "--script", script.string()},
                                     "current-scene"));
        }
        std::printf(
            "start-up to first frame: app %.1f ms, bare SDL %.1f ms, ratio %.2f (goal <= 1.3)\n",
            Median(app), Median(bare), Median(app) / Median(bare));
    }

    // The busiest screen: every scene of the pack, the slowest median frame.
    {
        auto app = OpenApp(content, prefs);
        if (!app) return 2;
        std::string busiest;
        double worst = 0;
        for (const std::string& file : app->backend().ListPackFolder("scenes")) {
            if (file.size() < 6 || file.substr(file.size() - 5) != ".json") continue;
            const std::string scene = file.substr(0, file.size() - 5);
            if (!app->runtime().HasScene(scene)) continue;
            app->runtime().LoadScene(scene);
            app->runtime().time().targetFrameRate = 100000;
            // The first two seconds of frame time: the fade clears and panels open.
            std::vector<double> opening, frames;
            const double loaded = app->runtime().time().time;
            while (app->runtime().time().time - loaded < 2.0 && !app->runtime().quitRequested()) {
                const auto t0 = Clock::now();
                app->RunFrame();
                opening.push_back(Ms(Clock::now() - t0));
                // Screens set their own rate when they start.
                app->runtime().time().targetFrameRate = 100000;
            }
            for (int i = 0; i < 120 && !app->runtime().quitRequested(); ++i) {
                const auto t0 = Clock::now();
                app->RunFrame();
                frames.push_back(Ms(Clock::now() - t0));
            }
            std::printf(
                "  %-24s opening (fade) median %.2f ms; settled median %.2f ms, max %.2f ms\n",
                scene.c_str(), Median(opening), Median(frames), Max(frames));
            const double median = Median(frames);
            if (median > worst) {
                worst = median;
                busiest = scene;
            }
        }
        std::printf(
            "busiest screen: %s, %.2f ms a frame at 1280 x 720 (goal < 3 ms, %s renderer)\n",
            busiest.c_str(), worst, "software");
    }

    // Click to sound, and cue error, on a small scene of their own.
    {
        auto app = OpenApp(content, prefs);
        if (!app) return 2;
        if (!app->backend().hasSound()) std::printf("no sound device: sound figures skipped\n");
        app->runtime().RegisterScene("Figures", SoundScene);
        app->runtime().LoadSceneNow("Figures");
        app->runtime().time().targetFrameRate = 60;
        for (int i = 0; i < 10; ++i)
            app->RunFrame();
        auto* click = app->runtime().FindObject("/Canvas/Button")->GetComponent<AudioSource>();
        auto* song = app->runtime().FindObject("/Speaker")->GetComponent<AudioSource>();

        std::atomic<bool> done{false};
        std::atomic<int64_t> pushedAt{0};  // clock ticks of the last click, 0 when handled
        std::thread clicker([&] {
            std::mt19937 random(7);
            for (int i = 0; i < 20 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(60 + random() % 90));
                SDL_Event e{};
                e.type = SDL_MOUSEBUTTONDOWN;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = 640;
                e.button.y = 360;
                pushedAt = Clock::now().time_since_epoch().count();
                SDL_PushEvent(&e);
                e.type = SDL_MOUSEBUTTONUP;
                SDL_PushEvent(&e);
                // A click that starts no sound within a second counts as missed.
                for (int waited = 0; pushedAt != 0 && !done && waited < 1000; ++waited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                pushedAt = 0;
            }
            done = true;
        });
        std::vector<double> latencies;
        while (!done) {
            app->RunFrame();
            if (pushedAt != 0 && click->isPlaying() && click->time() > 0) {
                const Clock::time_point t0{Clock::duration(pushedAt.load())};
                latencies.push_back(Ms(Clock::now() - t0));
                click->Stop();
                pushedAt = 0;
            }
        }
        clicker.join();
        std::printf(
            "click to first sample mixed: median %.1f ms, max %.1f ms over %zu clicks (goal < 30 "
            "ms)\n",
            Median(latencies), Max(latencies), latencies.size());

        // Cue error: what Update would read against what the device plays. The device
        // has taken (given - queued) frames; the one buffer it took last is the one
        // playing, so the sample heard is half a buffer behind on average.
        song->Play();
        const int64_t start = app->backend().soundFramesGiven();
        std::vector<double> errors;
        for (int i = 0; i < 180; ++i) {
            app->RunFrame();
            const double seen = song->time();
            const int64_t taken =
                app->backend().soundFramesGiven() - app->backend().soundFramesQueued();
            const double heard = (static_cast<double>(taken - start) - 256) / AudioSystem::RATE;
            if (heard > 0) errors.push_back(std::fabs(seen - heard) * 1000);
        }
        std::printf(
            "cue error (position read vs sample playing): median %.1f ms, max %.1f ms (goal <= 45 "
            "ms)\n",
            Median(errors), Max(errors));
    }
    fs::remove_all(scratch);
    return 0;
}
