#include "platform/prefs/safe_file.h"

#include <fcntl.h>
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

Result<> WriteAtomically(const fs::path& file, std::string_view bytes) {
    fs::path temp = file;
    temp += ".tmp";
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    bool ok = false;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    }
    const int error = errno;
    if (ok) {
        FsyncFolder(file.parent_path());
        return {};
    }
    ::unlink(temp.c_str());
    return Fail(std::strerror(error), file.string());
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
