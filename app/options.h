// The command line, read into one struct with the defaults beside each field.
//
//   pelliwink [--content DIR] [--prefs FILE] [--scene NAME] [--script FILE]   # window
//             [--window WIDTHxHEIGHT]
//   pelliwink --headless [--content DIR] [--prefs FILE] [--scene NAME]
//             [--script FILE|-] [--dt SECONDS] [--seed N]                     # no window
//             [--window WIDTHxHEIGHT]                          # the screen laid out for
//   pelliwink ... [--camera SOURCE]                                           # AR camera
//   pelliwink ... [--microphone FILE|none|refuse]                             # recording
//   pelliwink --help | --version
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pw {

struct AppOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::filesystem::path content;      // empty: the pack built with the program
    std::filesystem::path prefs;        // empty: the user's data directory
    std::string scene = "1_Loading";    // the first scene
    std::optional<std::string> script;  // a file, or "-" for standard input
    double dt = 1.0 / 60.0;             // headless frame time, seconds
    std::optional<uint32_t> seed;       // fixes the random generator
    // The window's first size (a tablet's, to check art); headless, the screen's size
    // the screens are laid out for.
    int windowWidth = 1280;
    int windowHeight = 720;
    // The AR camera: a V4L2 device, a video or a picture file. None: headless or with a
    // script, the simulated camera; in the window, the first webcam if there is one.
    std::optional<std::string> camera;
    // What the record button hears: a WAV file (spoken from its start at each recording),
    // none, or a microphone that refuses. None given: the device's microphone, if any.
    std::optional<std::string> microphone;
};

// The options, or the one line that says what is wrong with the arguments.
std::variant<AppOptions, std::string> ParseOptions(const std::vector<std::string>& args);

const char* Usage();

// The pack installed beside the program (PREFIX/share/pelliwink/content for PREFIX/bin),
// else the one built with it.
std::filesystem::path DefaultContentDir();

// $XDG_DATA_HOME/pelliwink/prefs, else ~/.local/share/pelliwink/prefs, where HOME is
// unset the home in the user database; relative folders are not homes. Empty when there
// is no home at all: the app then refuses to start with NO_HOME, rather than take the
// working folder for one.
std::filesystem::path DefaultPrefsFile();
// The same from given folders, each null where there is none.
struct HomeFolders {
    const char* xdgDataHome = nullptr;  // $XDG_DATA_HOME
    const char* home = nullptr;         // $HOME
    const char* userHome = nullptr;     // the user database's home
};
std::filesystem::path PrefsFileIn(const HomeFolders& folders);
constexpr const char* NO_HOME =
    "no home folder for the preferences (HOME is unset and the user has none); name a file "
    "with --prefs FILE";

}  // namespace pw
