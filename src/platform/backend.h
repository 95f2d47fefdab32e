// The narrow interface a device backend implements.
//
// The headless backend (tests, --headless) and the desktop backend implement it; the
// app picks one in main(). Everything device-specific that the engine needs goes
// through here: reading the content pack (so that a pack inside an Android package can
// be read the same way), the data directory for preferences, and opening links.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// A file of the content pack kept open to read parts of it as they are needed (a long
// clip streamed as it plays).
class PackFile {
  public:
    virtual ~PackFile() = default;
    // The file's size when it was opened.
    virtual std::size_t size() const = 0;
    // `n` bytes from `offset` into `out`; false when the file no longer holds them.
    virtual bool ReadAt(std::size_t offset, std::size_t n, char* out) = 0;
};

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
    // The same file kept open, for reading parts of it; null for the same paths as
    // ReadPackFile, and from backends that cannot (whole reads are used then).
    virtual std::unique_ptr<PackFile> OpenPackFile(std::string_view relativePath) {
        (void)relativePath;
        return nullptr;
    }
    // The names of the regular files directly inside a folder of the pack, sorted.
    virtual std::vector<std::string> ListPackFolder(std::string_view relativeFolder) = 0;
    // Where the app may write (preferences and the like).
    virtual std::filesystem::path DataDirectory() = 0;
    // Opens a link that Application::OpenURL has already checked.
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace pw
