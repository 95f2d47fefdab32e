// Safe access to a content pack that is a folder on disk.
//
// Every path a behaviour or content file names is relative to the pack's root and must
// stay inside it: absolute paths, ".." steps and links that lead outside give nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class PackFile;

class PackDirectory {
  public:
    explicit PackDirectory(std::filesystem::path root);

    const std::filesystem::path& root() const { return _root; }
    // The file or folder a relative path names, if it stays inside the pack and exists.
    std::optional<std::filesystem::path> Resolve(std::string_view relativePath) const {
        return Resolve(relativePath, nullptr);
    }
    // The file's bytes, at most `maxBytes` of them; nothing for a file above its kind's
    // cap (PackFileCap) when more than the cap is asked for, with one log line.
    std::optional<std::string> Read(std::string_view relativePath,
                                    std::size_t maxBytes = std::string::npos) const;
    std::vector<std::string> List(std::string_view relativeFolder) const;
    // The file kept open for reads of its parts, or null.
    std::unique_ptr<PackFile> Open(std::string_view relativePath) const;

  private:
    // As above; `type`, when given, gets the type of what the path names.
    std::optional<std::filesystem::path> Resolve(std::string_view relativePath,
                                                 std::filesystem::file_type* type) const;

    std::filesystem::path _root;  // canonical
    // Folders below the root already seen to be plain folders (no link on the way), so
    // that reading a file looks only at its own name. The pack does not change under a
    // running app.
    mutable std::set<std::string, std::less<>> _plainFolders;
};

// The most bytes a whole read of a pack file of this kind (its extension) may take: far
// above what the app's own pack holds, far below what would exhaust the memory of a
// small machine. A larger file is not read, with one log line.
std::size_t PackFileCap(std::string_view relativePath);
// Whether `size` bytes of the file stay within its cap; logs the one line when not.
bool PackFileFits(std::string_view relativePath, std::size_t size);

// Whether a relative resource path may be looked up at all: not empty, not absolute,
// no "." or ".." steps, no backslashes or NUL bytes.
bool IsSafeRelativePath(std::string_view path);

}  // namespace pw
