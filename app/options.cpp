/*
 * Turns the command-line words into an AppOptions or one error message, and works out the default
 * places for preferences and content. ParseOptions reads the words from left to right and stops at
 * the first error; rules that span several options wait until the loop is done, so the order of
 * the words does not matter to them. The parser fills in neither default path: callers get those
 * from DefaultPrefsFile, which gathers candidate folders for PrefsFileIn, and from
 * DefaultContentDir.
 */
#include "options.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "build_info.h"

namespace pw {

const char* Usage() {
    return "usage: pelliwink [--content DIR] [--prefs FILE] [--scene NAME] [--script FILE]\n"
           "                 [--window WIDTHxHEIGHT]\n"
           "       pelliwink --headless [--content DIR] [--prefs FILE] [--scene NAME]\n"
           "                 [--script FILE|-] [--dt SECONDS] [--seed N]\n"
           "                 [--window WIDTHxHEIGHT]\n"
           "       pelliwink ... [--camera DEVICE|VIDEO|PICTURE]\n"
           "       pelliwink ... [--microphone FILE|none|refuse]\n"
           "       pelliwink --help | --version\n";
}

std::variant<AppOptions, std::string> ParseOptions(const std::vector<std::string>& args) {
    AppOptions o;
    bool headlessOnly = false;  // --dt or --seed given
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as this option's value and moves i past it, so that the loop does
        // not read it as an option. With `--seed 7` at i = 0, i becomes 1 and the loop goes on at
        // 2. An empty word counts as missing, but one that starts with a dash is taken: `--script
        // --help` names a script called --help.
        auto value = [&](std::string& out) -> std::string {
            if (i + 1 >= args.size() || args[i + 1].empty()) return a + " needs a value";
            out = args[++i];
            return {};
        };
        std::string v;
        std::string err;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--content") {
            if (err = value(v); err.empty()) o.content = v;
        } else if (a == "--prefs") {
            if (err = value(v); err.empty()) o.prefs = v;
        } else if (a == "--scene") {
            if (err = value(v); err.empty()) o.scene = v;
        } else if (a == "--camera") {
            if (err = value(v); err.empty()) o.camera = v;
        } else if (a == "--microphone") {
            if (err = value(v); err.empty()) o.microphone = v;
        } else if (a == "--script") {
            if (err = value(v); err.empty()) o.script = v;
        } else if (a == "--dt") {
            if (err = value(v); err.empty()) {
                double dt = 0;
                auto r = std::from_chars(v.data(), v.data() + v.size(), dt);
                // from_chars stops at the first character it cannot use, so its pointer must have
                // reached the end: `0.5s` yields 0.5 but is refused for the s left over. It also
                // accepts nan, which would slip through both range comparisons, hence isfinite.
                if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(dt) ||
                    dt <= 0 || dt > 1)
                    err = "--dt takes a frame time in seconds, above 0 and at most 1, not '" + v +
                          "'";
                else
                    o.dt = dt;
                headlessOnly = true;
            }
        } else if (a == "--seed") {
            if (err = value(v); err.empty()) {
                uint32_t seed = 0;
                auto r = std::from_chars(v.data(), v.data() + v.size(), seed);
                // An unsigned from_chars takes no minus sign and reports a value that does not
                // fit, so both -1 and 4294967296 end in the error.
                if (r.ec != std::errc() || r.ptr != v.data() + v.size())
                    err = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
                else
                    o.seed = seed;
                headlessOnly = true;
            }
        } else if (a == "--window") {
            if (err = value(v); err.empty()) {
                int w = 0, h = 0;
                const char* end = v.data() + v.size();
                auto rw = std::from_chars(v.data(), end, w);
                // The height is read only when an x follows the width; otherwise a hand-made error
                // result fails the test below. `640x480` gives w = 640 and h = 480, while `640`
                // stops at the end and is refused.
                auto rh = rw.ptr != end && *rw.ptr == 'x'
                              ? std::from_chars(rw.ptr + 1, end, h)
                              : std::from_chars_result{rw.ptr, std::errc::invalid_argument};
                if (rw.ec != std::errc() || rh.ec != std::errc() || rh.ptr != end || w < 320 ||
                    h < 180 || w > 7680 || h > 4320)
                    err = "--window takes WIDTHxHEIGHT in pixels, 320x180 to 7680x4320, not '" + v +
                          "'";
                else
                    o.windowWidth = w, o.windowHeight = h;
            }
        } else {
            err = "unknown argument '" + a + "'";
        }
        if (!err.empty()) return err;
    }
    if (!o.headless && headlessOnly) return std::string("--dt and --seed go with --headless");
    if (!o.headless && o.script && *o.script == "-")
        return std::string("--script - (standard input) goes with --headless");
    return o;
}

std::filesystem::path PrefsFileIn(const HomeFolders& folders) {
    // Only an absolute folder is a home: a relative one would put the file wherever the
    // program happens to start, beside files that are not its own.
    auto absolute = [](const char* dir) { return dir && *dir == '/'; };
    if (absolute(folders.xdgDataHome))
        return std::filesystem::path(folders.xdgDataHome) / "pelliwink" / "prefs";
    // A null or relative entry falls through to the next one, and HOME goes before userHome. A
    // home of /home/a gives /home/a/.local/share/pelliwink/prefs.
    for (const char* home : {folders.home, folders.userHome})
        if (absolute(home))
            return std::filesystem::path(home) / ".local" / "share" / "pelliwink" / "prefs";
    return {};
}

std::filesystem::path DefaultPrefsFile() {
    HomeFolders folders{std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), nullptr};
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // The user database is asked only when the environment gave no usable folder. getpwuid_r
    // returns 0 with a null `found` when there is no such user, so both are tested. pw_dir points
    // into buffer, which must live until the path is built below.
    if (PrefsFileIn(folders).empty() &&
        ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        folders.userHome = found->pw_dir;
    return PrefsFileIn(folders);
}

std::filesystem::path DefaultContentDir() {
    // An installed program carries its pack beside it; one in the build tree uses the
    // pack that was built with it. /proc/self/exe is where Linux says the program lies.
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The calls that take ec report failure through it instead of throwing, so an unreadable link
    // or a missing pack.json leads to the built-in folder, which is returned without checking that
    // it exists.
    if (!ec) {
        auto installed =
            (program.parent_path() / PELLIWINK_INSTALLED_CONTENT_FROM_BIN).lexically_normal();
        if (std::filesystem::is_regular_file(installed / "pack.json", ec)) return installed;
    }
    return PELLIWINK_DEFAULT_CONTENT_DIR;
}

}  // namespace pw
