#include "run_app.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "backends/headless/headless_backend.h"
#include "desktop_app.h"
#include "headless_app.h"
#include "platform/prefs/prefs_store.h"
#include "platform/res/content_pack.h"

namespace pw {

int RunApp(AppOptions options) {
    if (options.content.empty()) options.content = DefaultContentDir();
    // The desktop window's default file is only known once the backend names its folder.
    if (options.headless && options.prefs.empty()) options.prefs = DefaultPrefsFile();

    std::error_code ec;
    if (!std::filesystem::is_directory(options.content, ec)) {
        std::cerr << "pelliwink: no content pack at " << options.content.string() << "\n";
        return 2;
    }
    if (HeadlessBackend probe({options.content, {}}); !ContentPack::IsContentPack(probe)) {
        std::cerr << "pelliwink: " << options.content.string()
                  << " is not a content pack (it has no pack.json)\n";
        return 2;
    }
    // The store never touches anything but a regular file; a path that names something
    // else is a bad argument rather than a file to move aside.
    if (!options.prefs.empty()) {
        if (auto file = PrefsStore::CheckFile(options.prefs); !file) {
            std::cerr << "pelliwink: " << file.Error().Line() << "\n";
            return 2;
        }
    }
    std::string script;
    if (options.script) {
        if (*options.script == "-") {
            script.assign(std::istreambuf_iterator<char>(std::cin), {});
        } else {
            std::ifstream in(*options.script, std::ios::binary);
            if (!in) {
                std::cerr << "pelliwink: cannot read script " << *options.script << "\n";
                return 2;
            }
            script.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    return options.headless ? RunHeadlessApp(options, script) : RunDesktopApp(options, script);
}

}  // namespace pw
