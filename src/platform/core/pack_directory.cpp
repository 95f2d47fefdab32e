/*
 * Turns pack-relative paths into files on disk and reads them whole, in parts or as folder
 * listings. A path first passes a textual check, then Resolve looks at its steps on disk for
 * links, and Read and Open go on only if the result is a regular file. Whole reads are also held
 * to a cap chosen by extension, while part reads through Open are not. Resolve remembers link-free
 * folders in a mutable set, so const calls still change state without a lock.
 */
#include "platform/core/pack_directory.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <system_error>

#include "platform/backend.h"
#include "platform/core/log.h"

namespace pw {

namespace fs = std::filesystem;

// Resolve compares link targets with this root step by step, so it has to be in canonical form. If
// the file system cannot resolve it, the path is only tidied as text.
PackDirectory::PackDirectory(fs::path root) {
    std::error_code ec;
    _root = fs::weakly_canonical(root, ec);
    if (ec) _root = root.lexically_normal();
}

namespace {

constexpr std::size_t MB = 1 << 20;

struct KindCap {
    std::string_view extension;
    std::size_t maxBytes;
};

// The app's own pack: scenes up to 80 KB, pictures 330 KB, meshes 40 KB, the font
// 670 KB, clips read whole up to 1 MB (longer ones stream) and songs 10 MB.
constexpr KindCap KIND_CAPS[] = {
    {".json", 16 * MB}, {".txt", 1 * MB},   {".mesh", 32 * MB},
    {".png", 32 * MB},  {".wav", 128 * MB}, {".ogg", 64 * MB},
    {".opus", 64 * MB}, {".ttf", 32 * MB},  {".otf", 32 * MB},
};
constexpr std::size_t OTHER_CAP = 16 * MB;

// The extension with its dot, or empty when the last dot belongs to a folder: "v1.2/readme" has
// its dot at 2 and its slash at 4, so it has none.
std::string_view Extension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot);
}

}  // namespace

// The match is exact and case-sensitive: "a.png" gets 32 MB, but "a.PNG" falls through to the 16
// MB default.
std::size_t PackFileCap(std::string_view relativePath) {
    const std::string_view extension = Extension(relativePath);
    for (const KindCap& kind : KIND_CAPS)
        if (kind.extension == extension) return kind.maxBytes;
    return OTHER_CAP;
}

bool PackFileFits(std::string_view relativePath, std::size_t size) {
    const std::size_t cap = PackFileCap(relativePath);
    if (size <= cap) return true;
    Log::Line("Pack file " + std::string(relativePath) + " is larger than " +
              std::to_string(cap / MB) +
              " MB, the most a file of its kind may be; it is not read.");
    return false;
}

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // `<=` lets a path ending in '/' yield one last empty step, which passes. For "a/.." the steps
    // are "a" at 0 and ".." at 2, and the second refuses the path.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view step = path.substr(start, end - start);
        if (step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> PackDirectory::Resolve(std::string_view relativePath,
                                               fs::file_type* type) const {
    if (!IsSafeRelativePath(relativePath)) return std::nullopt;
    std::error_code ec;
    // The root is canonical and the steps below it are plain names, so unless one of
    // them is a link the joined path is already canonical. The steps are looked at one
    // by one (folders seen before are skipped), which costs far less than resolving the
    // whole path from "/" on every read.
    const std::size_t slash = relativePath.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : relativePath.substr(0, slash);
    bool link = false;
    fs::file_type last = fs::file_type::none;
    // With the parent folder known to be link-free, only the last name can still be a link, so one
    // status call is enough.
    if (folder.empty() || _plainFolders.contains(folder)) {
        last = fs::symlink_status(_root / fs::path(std::string(relativePath)), ec).type();
        link = last == fs::file_type::symlink;
    } else {
        fs::path full = _root;
        std::size_t steps = 0;
        for (const auto& step : fs::path(std::string(relativePath))) {
            full /= step;
            ++steps;
            last = fs::symlink_status(full, ec).type();
            if (last == fs::file_type::symlink) {
                link = true;
                break;
            }
            if (last == fs::file_type::not_found || ec) break;
        }
        // Remembered only after the walk reached the end without a link or an error. A missing
        // file leaves its folder out, so the next lookup walks the steps again.
        if (!link && last != fs::file_type::not_found && !ec) _plainFolders.emplace(folder);
    }
    if (!link) {
        if (ec || last == fs::file_type::not_found || last == fs::file_type::none)
            return std::nullopt;
        if (type) *type = last;
        return _root / fs::path(std::string(relativePath));
    }
    // Follows every link on the way and fails if the target does not exist.
    fs::path full = fs::canonical(_root / fs::path(std::string(relativePath)), ec);
    if (ec) return std::nullopt;
    // Links may point anywhere; what they resolve to must still be inside the pack.
    auto [rootEnd, fullIt] = std::mismatch(_root.begin(), _root.end(), full.begin(), full.end());
    // The comparison goes by whole path steps, not characters, so a root of /data/pack does not
    // match a target in /data/pack2.
    if (rootEnd != _root.end()) return std::nullopt;
    if (type) *type = fs::status(full, ec).type();
    return full;
}

std::optional<std::string> PackDirectory::Read(std::string_view relativePath,
                                               std::size_t maxBytes) const {
    fs::file_type type = fs::file_type::none;
    auto full = Resolve(relativePath, &type);
    if (!full || type != fs::file_type::regular) return std::nullopt;
    // One sized read: clips are read on every load, and streaming through a
    // stringstream costs far more than decoding them.
    std::ifstream in(*full, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0);
    // The cap applies to the bytes asked for, not the file's size: the first 4 KB of a 200 MB .wav
    // can be read, but the whole of it is over 128 MB and refused.
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(size), maxBytes);
    if (!PackFileFits(relativePath, wanted)) return std::nullopt;
    std::string bytes;
    try {
        bytes.resize(wanted);
    } catch (const std::bad_alloc&) {
        Log::Line("Pack file " + std::string(relativePath) + " does not fit in memory (" +
                  std::to_string(wanted / MB) + " MB); it is not read.");
        return std::nullopt;
    }
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that changed size under us: keep what was there.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // Reaching the end early sets only the eof and fail bits, so a file that shrank still returns
    // its shorter content; a real I/O error returns nothing.
    if (in.bad()) return std::nullopt;
    return bytes;
}

namespace {

class DiskPackFile final : public PackFile {
  public:
    DiskPackFile(std::ifstream in, std::size_t size) : _in(std::move(in)), _size(size) {}
    std::size_t size() const override { return _size; }
    bool ReadAt(std::size_t offset, std::size_t n, char* out) override {
        // Subtracting after the first test avoids the overflow `offset + n` could have. With size
        // 100 and offset 90, n = 20 exceeds the 10 left and is refused.
        if (offset > _size || n > _size - offset) return false;
        // A short read leaves eof and fail set, and seekg would then do nothing, so the state is
        // cleared before each seek.
        _in.clear();
        _in.seekg(static_cast<std::streamoff>(offset));
        _in.read(out, static_cast<std::streamsize>(n));
        return static_cast<std::size_t>(_in.gcount()) == n;
    }

  private:
    std::ifstream _in;
    std::size_t _size;
};

}  // namespace

std::unique_ptr<PackFile> PackDirectory::Open(std::string_view relativePath) const {
    fs::file_type type = fs::file_type::none;
    auto full = Resolve(relativePath, &type);
    if (!full || type != fs::file_type::regular) return nullptr;
    std::ifstream in(*full, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size < 0) return nullptr;
    return std::make_unique<DiskPackFile>(std::move(in), static_cast<std::size_t>(size));
}

std::vector<std::string> PackDirectory::List(std::string_view relativeFolder) const {
    std::vector<std::string> names;
    // Resolve refuses an empty path, so the root itself is handled here.
    auto full = relativeFolder.empty() ? std::optional<fs::path>(_root) : Resolve(relativeFolder);
    std::error_code ec;
    if (!full || !fs::is_directory(*full, ec)) return names;
    for (const auto& entry : fs::directory_iterator(*full, ec)) {
        std::error_code entryError;
        if (entry.is_regular_file(entryError)) names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no set order; sorting makes the listing repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pw
