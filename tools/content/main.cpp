// pw-content: builds the content pack, its contact sheet, or a sheet of screenshots.
//
//   pw-content build --content DIR --pack DIR --cache DIR [--jobs N]
//   pw-content sheet --content DIR --pack DIR --output FILE.png
//   pw-content shots --output FILE.png [--columns N] --shot LABEL=FILE.png [--shot ...]
//
// --jobs defaults to $PELLIWINK_CONTENT_JOBS, else one a processor. Fonts and programs default to
// those found when the project was configured (--literacy-font, --emoji-font, --flite, --sox,
// --python, --voice-models change them). On a problem it prints one line, FILE:LINE: problem, and
// exits 1; bad arguments exit 2.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "build_options.h"
#include "contact_sheet.h"
#include "pack_builder.h"

namespace {

// Returns the exit code for bad arguments as well as printing, so main can leave with "return
// Usage(...)". The problem comes first, then the full usage, both on stderr. Work that starts and
// then fails doesn't come through here: it prints its own line and exits 1.
int Usage(const char* problem) {
    std::fprintf(stderr, "pw-content: %s\n", problem);
    std::fprintf(
        stderr,
        "usage: pw-content build --content DIR --pack DIR --cache DIR [--jobs N]\n"
        "       pw-content sheet --content DIR --pack DIR --output FILE.png\n"
        "       pw-content shots --output FILE.png [--columns N] --shot LABEL=FILE.png ...\n");
    return 2;
}

}  // namespace

// Options are read in full before the command is looked at, so one loop serves all three commands
// and a bad option is reported ahead of an unknown command. An option the chosen command has no
// use for is still accepted.
int main(int argc, char** argv) {
    using namespace pw::content;
    if (argc < 2) return Usage("no command");
    const std::string_view command = argv[1];
    // The order sets the precedence: built-in defaults, then the environment, then the command
    // line, each overwriting the one before.
    BuildOptions options = DefaultBuildOptions();
    if (const char* jobs = std::getenv("PELLIWINK_CONTENT_JOBS")) options.jobs = std::atoi(jobs);
    std::filesystem::path output;
    std::vector<std::pair<std::string, std::filesystem::path>> shots;
    int columns = 4;
    // Arguments go in pairs from argv[2]: the body steps i onto the value and the loop header
    // steps past it. For "build --pack out", i is 2 at the flag, 3 at the value and 4 at the end.
    // A repeated option keeps its last value, except --shot, which adds to the list.
    for (int i = 2; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Tested before the name is, so a last argument standing alone gets this message even if
        // it is no known option.
        if (i + 1 >= argc) return Usage("an option is missing its value");
        const char* value = argv[++i];
        if (flag == "--content")
            options.contentDir = value;
        else if (flag == "--pack")
            options.packDir = value;
        else if (flag == "--cache")
            options.cacheDir = value;
        else if (flag == "--output")
            output = value;
        else if (flag == "--literacy-font")
            options.literacyFont = value;
        else if (flag == "--emoji-font")
            options.emojiFont = value;
        else if (flag == "--flite")
            options.programs.flite = value;
        else if (flag == "--sox")
            options.programs.sox = value;
        else if (flag == "--python")
            options.programs.python = value;
        else if (flag == "--voice-models")
            options.programs.voiceModels = value;
        else if (flag == "--jobs")
            options.jobs = std::atoi(value);
        else if (flag == "--columns") {
            columns = std::atoi(value);
            // atoi gives 0 for text that doesn't start with a number, so the lower bound turns
            // that away too.
            if (columns < 1 || columns > 64) return Usage("--columns takes 1 to 64");
        } else if (flag == "--shot") {
            const std::string_view shot = value;
            // Splits at the first '=', so a path may contain one but a label can't: "Home=a=b.png"
            // gives "Home" and "a=b.png". An empty label or an empty path is refused.
            const std::size_t eq = shot.find('=');
            if (eq == std::string_view::npos || eq == 0 || eq + 1 == shot.size())
                return Usage("--shot takes LABEL=FILE.png");
            shots.emplace_back(std::string(shot.substr(0, eq)), shot.substr(eq + 1));
        } else
            return Usage("unknown option");
    }
    // Handled ahead of the check for --content and --pack, which this command doesn't need.
    if (command == "shots") {
        if (output.empty() || shots.empty()) return Usage("--output and a --shot are needed");
        Status failed = WriteShotSheet({shots, options.literacyFont, output, columns});
        // A Status is true when it holds a failure, the opposite way round to Ok() on the Result
        // below.
        if (failed) {
            std::fprintf(stderr, "%s\n", failed->Line().c_str());
            return 1;
        }
        std::printf("shot sheet: %s\n", output.c_str());
        return 0;
    }
    if (options.contentDir.empty() || options.packDir.empty())
        return Usage("--content and --pack are needed");

    if (command == "build") {
        if (options.cacheDir.empty()) return Usage("--cache is needed");
        Result<BuildReport> built = BuildPack(options);
        if (!built.Ok()) {
            std::fprintf(stderr, "%s\n", built.Error().Line().c_str());
            return 1;
        }
        // Refers into built, so it is taken only after the Ok() check and used while built is in
        // scope.
        const BuildReport& r = built.Value();
        std::printf("content: %d files, %d made, %d up to date, %d removed\n", r.files, r.made,
                    r.upToDate, r.removed);
        return 0;
    }
    if (command == "sheet") {
        if (output.empty()) return Usage("--output is needed");
        Status failed = WriteContactSheet(
            {options.contentDir, options.packDir, options.literacyFont, output, 8});
        if (failed) {
            std::fprintf(stderr, "%s\n", failed->Line().c_str());
            return 1;
        }
        std::printf("content-sheet: %s\n", output.c_str());
        return 0;
    }
    // Reached only with --content and --pack given; without them an unknown command gets the
    // message about those instead.
    return Usage("unknown command");
}
