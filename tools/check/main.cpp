// pelliwink-check-content [--strict] [DIR]: checks a content pack the way the app reads
// it, and more. Every scene is built once (in a runtime, but no frame runs, so no
// behaviour does anything), every template and data asset is loaded, and every
// component's own content checks run. Each problem is printed on a line of its own, and
// so is every line the loaders log (an asset that does not decode); then each warning,
// "warning: " and the same form of line, for content the screens handle by design (a
// quiz word without a picture). The exit status is 1 if there was any problem, or with
// --strict any warning, else 0 after a one-line summary. DIR defaults to the pack built
// with the program; a DIR that is not a pack at all gives status 2.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app_types.h"
#include "backends/headless/headless_backend.h"
#include "build_info.h"
#include "platform/core/runtime.h"
#include "platform/core/type_registry.h"
#include "platform/res/content_pack.h"
#include "platform/res/resources.h"

namespace {

constexpr const char* USAGE = "usage: pelliwink-check-content [--strict] [DIR]\n";

struct CheckOptions {
    std::filesystem::path pack = PELLIWINK_DEFAULT_CONTENT_DIR;  // the pack to check
    bool strict = false;                                         // warnings fail too
};

int Check(const CheckOptions& options) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.pack, ec)) {
        std::cerr << "pelliwink-check-content: no folder at " << options.pack.string() << "\n";
        return 2;
    }
    // Nothing is written, but the backend wants a data folder all the same.
    pw::HeadlessBackend backend({options.pack, std::filesystem::temp_directory_path()});
    if (!pw::ContentPack::IsContentPack(backend)) {
        std::cerr << "pelliwink-check-content: " << options.pack.string()
                  << " is not a content pack (it has no pack.json)\n";
        return 2;
    }

    std::vector<std::string> problems;
    pw::Runtime runtime;
    pw::Resources resources(backend);
    runtime.services().backend = &backend;
    runtime.services().resources = &resources;
    runtime.log().AddSink([&](std::string_view line) { problems.emplace_back(line); });

    pw::TypeRegistry types;
    pw::RegisterAllTypes(types);
    pw::ContentPack pack(backend, std::move(types));
    pack.SetProblemSink([&](std::string_view line) { problems.emplace_back(line); });
    pack.Load();
    pack.Check();

    for (const auto& line : problems)
        std::cout << line << "\n";
    for (const auto& line : pack.warnings())
        std::cout << "warning: " << line << "\n";
    if (!problems.empty() || (options.strict && !pack.warnings().empty())) return 1;
    std::cout << "pelliwink-check-content: " << options.pack.string() << ": "
              << pack.SceneNames().size() << " scenes, " << pack.TemplateNames().size()
              << " templates, " << pack.DataNames().size() << " data assets, ";
    if (pack.warnings().empty())
        std::cout << "no problems\n";
    else
        std::cout << "no errors, " << pack.warnings().size() << " warnings\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CheckOptions options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << USAGE;
        return 0;
    }
    if (!args.empty() && args[0] == "--strict") {
        options.strict = true;
        args.erase(args.begin());
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].starts_with("-"))) {
        std::cerr << "pelliwink-check-content: unexpected arguments\n" << USAGE;
        return 2;
    }
    if (args.size() == 1) options.pack = args[0];
    return Check(options);
}
