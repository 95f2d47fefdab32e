/*
 * Keeps preferences in a map in memory and mirrors it in a small text file. The constructor loads
 * the file once; after that, reads come from the map alone, and each setter changes the map and
 * then rewrites the file through Save. Format and Parse only convert text, while Load and Save
 * make the system calls and turn failures into log lines. An empty path, or one Load found to be
 * no regular file, makes Save do nothing. PlayerPrefs forwards to the current runtime's store.
 */
#include "platform/prefs/prefs_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace pw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view HEADER = "pelliwink-prefs 1";
constexpr std::string_view FOOTER = "end";

// A space ends the key and a newline ends the entry, so neither may stand in the key's text; the
// backslash is doubled so that UnescapeKey can tell a literal one from an escape. The key "Best
// Score" is stored as Best\sScore, and an empty key as nothing between two spaces.
std::string EscapeKey(std::string_view key) {
    std::string out;
    for (char c : key) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ' ':
                out += "\\s";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<std::string> UnescapeKey(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 's':
                out += ' ';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '0':
                out += '\0';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Writes all of `bytes` to `fd`; false on any failure.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than offered, so the rest is offered again. An interrupting
        // signal is no failure, but a result of 0 counts as one, or the loop could spin forever.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The rename in Save changes the folder, so the folder needs its own flush for the new name to
// survive a power loss. Errors are ignored, as the new file is already in place. A bare file name
// has an empty parent path, which means the working directory.
void FsyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string PrefsStore::Format(const std::map<std::string, Value, std::less<>>& values) {
    std::string out(HEADER);
    out += '\n';
    for (const auto& [key, value] : values) {
        // to_chars ignores the locale and writes the shortest digits that read back as the same
        // float, so values don't drift over repeated saves. The longest int, -2147483648, takes 11
        // characters.
        char number[32];
        auto end = value.type == Value::Type::Int
                       ? std::to_chars(number, number + sizeof number, value.i).ptr
                       : std::to_chars(number, number + sizeof number, value.f).ptr;
        out += value.type == Value::Type::Int ? "i " : "f ";
        out += EscapeKey(key);
        out += ' ';
        out.append(number, end);
        out += '\n';
    }
    out += FOOTER;
    out += '\n';
    return out;
}

std::optional<std::map<std::string, PrefsStore::Value, std::less<>>> PrefsStore::Parse(
    std::string_view text, std::string* problem) {
    auto fail = [&](std::size_t line, std::string what) {
        if (problem) *problem = "line " + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    std::map<std::string, Value, std::less<>> values;
    std::size_t lineNo = 0;
    bool sawFooter = false;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        // Format ends every line with a newline, so a last line without one was cut off. A file
        // cut exactly between two lines passes here and is caught by the missing end line.
        if (nl == std::string_view::npos) return fail(lineNo + 1, "the file ends mid-line");
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        ++lineNo;
        if (sawFooter) return fail(lineNo, "text after the end line");
        if (lineNo == 1) {
            if (line != HEADER) return fail(1, "not a preferences file");
            continue;
        }
        if (line == FOOTER) {
            sawFooter = true;
            continue;
        }
        // The line splits at its first two spaces: "i Best\sScore 12" gives type i, key
        // Best\sScore and number 12. A further space stays in the number and fails there, since
        // from_chars must reach the end of the text.
        std::size_t s1 = line.find(' ');
        std::size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
        if (s2 == std::string_view::npos) return fail(lineNo, "expected TYPE KEY VALUE");
        std::string_view type = line.substr(0, s1);
        auto key = UnescapeKey(line.substr(s1 + 1, s2 - s1 - 1));
        std::string_view number = line.substr(s2 + 1);
        if (!key) return fail(lineNo, "bad escape in the key");
        Value value;
        const char* first = number.data();
        const char* last = number.data() + number.size();
        std::from_chars_result parsed{};
        if (type == "i") {
            value.type = Value::Type::Int;
            parsed = std::from_chars(first, last, value.i);
        } else if (type == "f") {
            value.type = Value::Type::Float;
            parsed = std::from_chars(first, last, value.f);
        } else {
            return fail(lineNo, "unknown type '" + std::string(type) + "'");
        }
        if (parsed.ec != std::errc() || parsed.ptr != last || number.empty())
            return fail(lineNo, "bad number '" + std::string(number) + "'");
        // A key that appears twice keeps its last value.
        values[*key] = value;
    }
    if (!sawFooter) return fail(lineNo, "the file is truncated (no end line)");
    return values;
}

PrefsStore::PrefsStore(fs::path file) : _file(std::move(file)) {
    Load();
}

Result<> PrefsStore::CheckFile(const fs::path& file) {
    if (file.empty()) return {};
    if (!file.has_filename())
        return Fail("the preferences file " + file.string() + " names a folder, not a file");
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found || fs::is_regular_file(status)) return {};
    if (ec) return {};  // a path that cannot even be looked at: saving will say so
    if (fs::is_directory(status))
        return Fail("the preferences file " + file.string() + " is a folder, not a file");
    return Fail("the preferences file " + file.string() + " is not a regular file");
}

namespace {

const std::string TOO_LARGE =
    "larger than " + std::to_string(PrefsStore::MAX_FILE_BYTES >> 20) + " MB";

// Reads a regular file whole, refusing one that grows past the limit while it is read;
// the problem, or empty.
std::string ReadRegularFile(int fd, std::string& bytes) {
    char buffer[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::strerror(errno);
        if (n == 0) return {};
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > PrefsStore::MAX_FILE_BYTES) return TOO_LARGE;
    }
}

}  // namespace

void PrefsStore::Load() {
    if (_file.empty()) return;
    struct stat info {};
    if (::stat(_file.c_str(), &info) != 0) return;  // a first run (or a path saving reports)
    std::string problem;
    std::optional<std::map<std::string, Value, std::less<>>> parsed;
    // O_NONBLOCK: were the path swapped for a pipe meanwhile, opening it must not wait.
    int fd = S_ISREG(info.st_mode) ? ::open(_file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    // The path may have changed between stat and open, so the opened descriptor is asked again.
    // Clearing st_mode sends a failed or changed one into the branch below that leaves the path
    // alone.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
        info.st_mode = 0;
    }
    if (!S_ISREG(info.st_mode)) {
        _leftAlone = true;
        Log::Line("Preferences file " + _file.string() +
                  " is not a regular file; it is left alone and nothing is stored.");
        return;
    }
    if (fd < 0) {
        problem = std::strerror(errno);
    } else if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_BYTES) {
        problem = TOO_LARGE;
    } else {
        std::string bytes;
        problem = ReadRegularFile(fd, bytes);
        if (problem.empty()) parsed = Parse(bytes, &problem);
    }
    if (fd >= 0) ::close(fd);
    if (parsed) {
        _values = std::move(*parsed);
        return;
    }
    // Keep the bad file for a developer to look at; the next write starts afresh.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    // The time in seconds keeps bad files of different moments apart. If the rename fails, the bad
    // file stays until the next successful Save replaces it.
    fs::path kept = _file;
    kept += ".bad-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(_file, kept, ec);
    Log::Line("Preferences file " + _file.string() + " is unreadable (" + problem + "); " +
              (ec ? std::string("left in place") : "kept as " + kept.string()) +
              ", starting from defaults.");
}

void PrefsStore::Save() {
    if (_file.empty() || _leftAlone) return;
    const std::string text = Format(_values);
    fs::path temp = _file;
    temp += ".tmp";
    std::error_code ec;
    if (_file.has_parent_path()) fs::create_directories(_file.parent_path(), ec);

    bool ok = false;
    // The temporary file sits in the same folder because rename can't cross file systems. Mode
    // 0600 gives access to a newly created file to its owner alone.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The order matters: the bytes must be flushed before the rename makes them the store, or
        // a crash could leave the new name on an incomplete file. The descriptor is closed even
        // after a failed write, and a failure at any step skips the rename, so the old file stays.
        ok = WriteAll(fd, text) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        ok = ok && ::rename(temp.c_str(), _file.c_str()) == 0;
    }
    // Taken now, because unlink below may overwrite errno.
    const int error = errno;
    if (ok) {
        FsyncFolder(_file.parent_path());
    } else {
        ::unlink(temp.c_str());
    }
    // One line for a run of failures, not one per write.
    if (!ok && !_lastSaveFailed)
        Log::Line("Preferences could not be saved to " + _file.string() + ": " +
                  std::strerror(error));
    _lastSaveFailed = !ok;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t fallback) const {
    auto it = _values.find(key);
    // A type mismatch gives the fallback and is not converted: after SetInt("a", 1), GetFloat("a",
    // 0.5) returns 0.5 although HasKey("a") is true.
    return it != _values.end() && it->second.type == Value::Type::Int ? it->second.i : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = _values.find(key);
    return it != _values.end() && it->second.type == Value::Type::Float ? it->second.f : fallback;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Value v;
    v.type = Value::Type::Int;
    v.i = value;
    // The whole Value is replaced, so a key that held a float becomes an int. The map keeps the
    // change even if Save fails, and the next successful save writes it too.
    _values[std::string(key)] = v;
    Save();
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    Value v;
    v.type = Value::Type::Float;
    v.f = value;
    _values[std::string(key)] = v;
    Save();
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    Save();
}

namespace {
PrefsStore* Store() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->services().prefs : nullptr;
}
}  // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t fallback) {
    PrefsStore* s = Store();
    return s ? s->GetInt(key, fallback) : fallback;
}
float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    PrefsStore* s = Store();
    return s ? s->GetFloat(key, fallback) : fallback;
}
bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsStore* s = Store();
    return s && s->HasKey(key);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    if (PrefsStore* s = Store()) s->SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (PrefsStore* s = Store()) s->SetFloat(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    if (PrefsStore* s = Store()) s->DeleteKey(key);
}

}  // namespace pw
