/*
 * Keeps a sorted map of typed numbers in memory and mirrors it to one text file. The constructor
 * loads the file once; from then on reads come from the map alone, while a setter, or a deletion
 * that removes something, changes the map and then rewrites the whole file through Save. Format
 * and Parse are the two directions of the text form and must change together. The static facade at
 * the end forwards to the current runtime's store, if there is one.
 */
#include "platform/prefs/prefs_store.h"

#include <charconv>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/prefs/escaped_text.h"
#include "platform/prefs/safe_file.h"

namespace pw {

namespace fs = std::filesystem;

namespace {

// Compared whole with the first line, so a header that differs in any character makes Parse refuse
// the file.
constexpr std::string_view HEADER = "pelliwink-prefs 1";
constexpr std::string_view FOOTER = "end";

}  // namespace

std::string PrefsStore::Format(const std::map<std::string, Value, std::less<>>& values) {
    std::string out(HEADER);
    out += '\n';
    for (const auto& [key, value] : values) {
        char number[32];
        // to_chars ignores the locale and writes no terminator, hence the end pointer. For a float
        // it gives the shortest text that reads back as the same value, so 0.5 is written as 0.5.
        auto end = value.type == Value::Type::Int
                       ? std::to_chars(number, number + sizeof number, value.i).ptr
                       : std::to_chars(number, number + sizeof number, value.f).ptr;
        out += value.type == Value::Type::Int ? "i " : "f ";
        out += EscapeText(key);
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
        // Format ends every line with a newline, so a last line without one means that the file
        // was cut off.
        if (nl == std::string_view::npos) return fail(lineNo + 1, "the file ends mid-line");
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        ++lineNo;
        if (sawFooter) return fail(lineNo, "text after the end line");
        if (lineNo == 1) {
            if (line != HEADER) return fail(1, "not a preferences file");
            continue;
        }
        // Tested before the line is split: the footer has no space and would otherwise fail as an
        // entry.
        if (line == FOOTER) {
            sawFooter = true;
            continue;
        }
        // Only the first two spaces split the line. An escaped key holds none, so "i Music\sVol 1"
        // gives i, Music\sVol and 1; a further space lands in the number and is refused there.
        std::size_t s1 = line.find(' ');
        std::size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
        if (s2 == std::string_view::npos) return fail(lineNo, "expected TYPE KEY VALUE");
        std::string_view type = line.substr(0, s1);
        auto key = UnescapeText(line.substr(s1 + 1, s2 - s1 - 1));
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
        // The pointer test refuses trailing characters, as in "12x"; an integer beyond 32 bits
        // comes back as an error code.
        if (parsed.ec != std::errc() || parsed.ptr != last || number.empty())
            return fail(lineNo, "bad number '" + std::string(number) + "'");
        // A key that occurs twice is no error; its later line wins.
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
    // A path that ends in a slash, such as "saves/", has no file name.
    if (!file.has_filename())
        return Fail("the preferences file " + file.string() + " names a folder, not a file");
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // The type is tested before ec, because a missing file may set ec as well. Links are followed,
    // so a link to a regular file passes.
    if (status.type() == fs::file_type::not_found || fs::is_regular_file(status)) return {};
    if (ec) return {};  // a path that cannot even be looked at: saving will say so
    if (fs::is_directory(status))
        return Fail("the preferences file " + file.string() + " is a folder, not a file");
    return Fail("the preferences file " + file.string() + " is not a regular file");
}

void PrefsStore::Load() {
    if (_file.empty()) return;
    std::string problem;
    // Another instance may publish a new file while this one reads: a file that fails to
    // parse is read again when the path names another file by then, and only a file that
    // stayed in place is kept aside.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // A missing file returns without a log line and leaves the map empty.
        BoundedRead read = ReadBounded(_file, MAX_FILE_BYTES);
        if (read.outcome == BoundedRead::Outcome::Missing) return;
        if (read.outcome == BoundedRead::Outcome::NotRegular) {
            _leftAlone = true;
            Log::Line("Preferences file " + _file.string() +
                      " is not a regular file; it is left alone and nothing is stored.");
            return;
        }
        problem = std::move(read.problem);
        if (read.outcome == BoundedRead::Outcome::Read) {
            if (auto parsed = Parse(read.bytes, &problem)) {
                _values = std::move(*parsed);
                return;
            }
        }
        // Leaves the loop when the bad file is still the one at the path; a replaced one is read
        // afresh, within the limit of five reads.
        if (StillInPlace(_file, read)) break;
    }
    // Keep the bad file for a developer to look at; the next write starts afresh.
    const auto kept = KeepAside(_file);
    Log::Line("Preferences file " + _file.string() + " is unreadable (" + problem + "); " +
              (kept ? "kept as " + kept->string() : std::string("left in place")) +
              ", starting from defaults.");
}

// Writes the whole map, whatever changed.
void PrefsStore::Save() {
    if (_file.empty() || _leftAlone) return;
    auto saved = WriteAtomically(_file, Format(_values));
    // One line for a run of failures, not one per write.
    if (!saved && !_lastSaveFailed)
        Log::Line("Preferences could not be saved to " + _file.string() + ": " +
                  saved.Error().problem);
    // Cleared by a success, so the next run of failures gets its own line: fail, fail, success,
    // fail logs twice.
    _lastSaveFailed = !saved;
}

// Nothing is converted: a key stored as a float gives the fallback here, just as an integer does
// in GetFloat.
int32_t PrefsStore::GetInt(std::string_view key, int32_t fallback) const {
    auto it = _values.find(key);
    return it != _values.end() && it->second.type == Value::Type::Int ? it->second.i : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = _values.find(key);
    return it != _values.end() && it->second.type == Value::Type::Float ? it->second.f : fallback;
}

// Ignores the type, so it can be true for a key on which GetInt still gives its fallback.
bool PrefsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

// Replaces an earlier value of either type, and saves even when the value is unchanged.
void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Value v;
    v.type = Value::Type::Int;
    v.i = value;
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

// An absent key costs no disk write.
void PrefsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    Save();
}

namespace {
// Null when no runtime is current or its services hold no store; the facade's methods test for
// that.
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
