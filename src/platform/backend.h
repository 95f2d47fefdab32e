// The narrow interface a device backend implements.
//
// The headless backend (tests, --headless) and the desktop backend implement it; the
// app picks one in main(). Everything device-specific that the engine needs goes
// through here: reading the content pack (so that a pack inside an Android package can
// be read the same way), the data directory for preferences, and opening links.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class Backend {
  public:
    virtual ~Backend() = default;

    // The bytes of a file of the content pack, by its path relative to the pack's root.
    // No value when the path is absolute, contains "..", resolves outside the pack or
    // names no regular file.
    virtual std::optional<std::string> ReadPackFile(std::string_view relativePath) = 0;
    // The first `maxBytes` bytes of such a file (all of it when it is shorter): what a
    // header needs. Backends that can read part of a file say so here.
    virtual std::optional<std::string> ReadPackFileStart(std::string_view relativePath,
                                                         std::size_t maxBytes) {
        auto bytes = ReadPackFile(relativePath);
        if (bytes && bytes->size() > maxBytes) bytes->resize(maxBytes);
        return bytes;
    }
    // The names of the regular files directly inside a folder of the pack, sorted.
    virtual std::vector<std::string> ListPackFolder(std::string_view relativeFolder) = 0;
    // Where the app may write (preferences and the like).
    virtual std::filesystem::path DataDirectory() = 0;
    // Opens a link that Application::OpenURL has already checked.
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace pw
