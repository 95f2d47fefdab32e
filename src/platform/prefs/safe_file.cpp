#include "platform/prefs/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace pw {

namespace fs = std::filesystem;

namespace {

// Writes all of `bytes` to `fd`; false on any failure.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void FsyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string TooLarge(std::size_t maxBytes) {
    return maxBytes >= (1u << 20) ? "larger than " + std::to_string(maxBytes >> 20) + " MB"
                                  : "larger than " + std::to_string(maxBytes >> 10) + " KB";
}

}  // namespace

BoundedRead ReadBounded(const fs::path& file, std::size_t maxBytes) {
    BoundedRead read;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return read;  // a first run (or a path saving reports)
    // O_NONBLOCK: were the path swapped for a pipe meanwhile, opening it must not wait.
    int fd = S_ISREG(info.st_mode) ? ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    const int openError = errno;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
        info.st_mode = 0;
    }
    if (!S_ISREG(info.st_mode)) {
        read.outcome = BoundedRead::Outcome::NotRegular;
        return read;
    }
    read.device = info.st_dev;
    read.inode = info.st_ino;
    read.outcome = BoundedRead::Outcome::Failed;
    if (fd < 0) {
        read.problem = std::strerror(openError);
        return read;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        read.problem = TooLarge(maxBytes);
        ::close(fd);
        return read;
    }
    char buffer[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.problem = std::strerror(errno);
            break;
        }
        if (n == 0) {
            read.outcome = BoundedRead::Outcome::Read;
            break;
        }
        read.bytes.append(buffer, static_cast<std::size_t>(n));
        // The file may grow while it is read.
        if (read.bytes.size() > maxBytes) {
            read.problem = TooLarge(maxBytes);
            break;
        }
    }
    ::close(fd);
    if (read.outcome != BoundedRead::Outcome::Read) read.bytes.clear();
    return read;
}

namespace {

// Temporary files are named FILE.tmp-XXXXXX, one per write, so that two instances on one
// file never write into each other's; the writer holds a lock on its own while it lives.
std::string TempPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

// Removes the temporary files of writers that died before their rename: a file whose
// lock can be taken has no writer left.
void RemoveDeadTempFiles(const fs::path& file) {
    const std::string prefix = TempPrefix(file);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        int fd = ::open(it->path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// Writes `bytes` to a new temporary file beside `file` and renames it over `file`; 0,
// or the errno of the step that failed.
int Publish(const fs::path& file, std::string_view bytes) {
    std::string temp = (file.parent_path() / TempPrefix(file)).string() + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    // Taken at once; a cleaner that slipped in before it unlinked the file, and the
    // rename below then fails with ENOENT, which the caller retries.
    ::flock(fd, LOCK_EX);
    int error = 0;
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0 || ::rename(temp.c_str(), file.c_str()) != 0)
        error = errno ? errno : EIO;
    if (error) ::unlink(temp.c_str());
    ::close(fd);
    return error;
}

}  // namespace

Result<> WriteAtomically(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    RemoveDeadTempFiles(file);
    int error = Publish(file, bytes);
    if (error == ENOENT) error = Publish(file, bytes);
    if (error) return Fail(std::strerror(error), file.string());
    FsyncFolder(file.parent_path());
    return {};
}

bool StillInPlace(const fs::path& file, const BoundedRead& read) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && info.st_dev == read.device &&
           info.st_ino == read.inode;
}

std::optional<fs::path> KeepAside(const fs::path& file) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path kept = file;
    kept += ".bad-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file, kept, ec);
    if (ec) return std::nullopt;
    return kept;
}

}  // namespace pw
