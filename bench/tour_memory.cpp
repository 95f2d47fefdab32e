// An hour of simulated play in one process: the whole-app tour (tests/e2e/tour.script)
// run again and again on one headless app, each pass from the first scene as a restart
// would, with the heap in use (glibc's mallinfo2) read after every pass. Memory must
// stay flat: less than 1 MB more in use after the last pass than after the first.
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

#include "headless_app.h"
#include "options.h"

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

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::ifstream in(PELLIWINK_SOURCE_DIR "/tests/e2e/tour.script", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string tour = text.str();
    const double pass = PassSeconds(tour);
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
            (void)pw::RunScript(app, options, tour, {});
            discarded.str({});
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
