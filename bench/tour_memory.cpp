// An hour of simulated play in one process: the whole-app tour (the runs of the e2e case
// tests/e2e/tour.N.script) run again and again on one headless app, each run from its
// scene as a restart would (the first scene, or the one its NAME.scene names, with the
// integers of its NAME.prefs stored first), with the heap in use (glibc's mallinfo2)
// read after every pass. Memory must stay flat: less than 1 MB more in use after the
// last pass than after the first.
//   build/pelliwink_tour_memory [--passes N]      (default: an hour of frame time)
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "headless_app.h"
#include "options.h"
#include "platform/prefs/prefs_store.h"

namespace {

// Frame time of one pass: its waits, its frames, and a frame for each input command.
double PassSeconds(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    double t = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        double n = 0;
        if (command == "wait" && words >> n) t += n;
        if (command == "frames" && words >> n) t += n / 60;
        if (command == "click" || command == "tap" || command == "key" || command == "drag")
            t += 1.0 / 60;
    }
    return t;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Run {
    std::string script;
    std::string scene;  // empty: the first scene
    std::vector<std::pair<std::string, int>> prefs;
};

// The case's runs in order, each with its scene and prepared integers.
std::vector<Run> TourRuns() {
    namespace fs = std::filesystem;
    const fs::path dir = PELLIWINK_SOURCE_DIR "/tests/e2e";
    std::vector<Run> runs;
    for (int n = 1; fs::exists(dir / ("tour." + std::to_string(n) + ".script")); ++n) {
        const std::string stem = "tour." + std::to_string(n);
        Run run{ReadFile(dir / (stem + ".script")), {}, {}};
        std::istringstream scene(ReadFile(dir / (stem + ".scene")));
        std::getline(scene, run.scene);
        std::istringstream prefs(ReadFile(dir / (stem + ".prefs")));
        std::string kind, key;
        int value = 0;
        for (std::string line; std::getline(prefs, line);)
            if (std::istringstream(line) >> kind >> key >> value && kind == "i")
                run.prefs.emplace_back(key, value);
        runs.push_back(std::move(run));
    }
    return runs;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const std::vector<Run> runs = TourRuns();
    if (runs.empty()) {
        std::fprintf(stderr, "no tests/e2e/tour.1.script\n");
        return 1;
    }
    double pass = 0;
    for (const Run& run : runs)
        pass += PassSeconds(run.script);
    int passes = static_cast<int>(3600 / pass) + 1;
    if (argc == 3 && std::string(argv[1]) == "--passes") passes = std::max(2, std::atoi(argv[2]));

    const fs::path prefs =
        fs::temp_directory_path() / ("pw-tour-memory-" + std::to_string(::getpid()));
    fs::remove(prefs);
    pw::AppOptions options;
    options.headless = true;
    options.prefs = prefs;
    options.seed = 1;
    std::ostringstream discarded;
    std::streambuf* out = std::cout.rdbuf(discarded.rdbuf());
    long first = 0, last = 0;
    {
        pw::HeadlessApp app(options);
        for (int i = 0; i < passes; ++i) {
            for (std::size_t r = 0; r < runs.size(); ++r) {
                pw::AppOptions runOptions = options;
                if (!runs[r].scene.empty()) runOptions.scene = runs[r].scene;
                for (const auto& [key, value] : runs[r].prefs)
                    app.runtime().services().prefs->SetInt(key, value);
                // A run that fails has not played what the figure claims.
                if (const int status =
                        pw::RunScript(app.host(), runOptions.scene, runs[r].script)) {
                    std::fprintf(stderr, "pass %d, tour.%zu.script: exit %d\n", i + 1, r + 1,
                                 status);
                    std::istringstream lines(discarded.str());
                    for (std::string line; std::getline(lines, line);)
                        if (line.starts_with("error "))
                            std::fprintf(stderr, "  %s\n", line.c_str());
                }
                discarded.str({});
            }
            last = static_cast<long>(mallinfo2().uordblks);
            if (i == 0) first = last;
            std::fprintf(stderr, "pass %d: %ld KB in use\n", i + 1, last / 1024);
        }
    }
    std::cout.rdbuf(out);
    fs::remove(prefs);
    const long growth = last - first;
    std::printf(
        "tour: %.0f s of play a pass, %d passes (%.0f s); heap in use after the first "
        "%ld KB, after the last %ld KB: growth %ld KB\n",
        pass, passes, pass * passes, first / 1024, last / 1024, growth / 1024);
    return growth < 1024 * 1024 ? 0 : 1;
}
