/*
 * Keeps one Progress in memory and on disk. The constructor loads it; afterwards Change and Reset
 * alter the copy in memory, and Save writes the whole of it. Load also settles whether the store
 * may write: a path that is not a regular file leaves it working in memory.
 */
#include "grownups/progress_store.h"

#include <chrono>
#include <ctime>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/per_runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/safe_file.h"

namespace pw {

namespace fs = std::filesystem;

// Counts from the local calendar date, so the day turns at local midnight; dividing the time by
// 86400 would turn it at UTC's.
int32_t ProgressStore::LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const auto day =
        std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                    std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                    std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return static_cast<int32_t>(std::chrono::sys_days{day}.time_since_epoch().count());
}

ProgressStore::ProgressStore(fs::path file, Clock today)
    : _file(std::move(file)), _today(std::move(today)) {
    Load();
}

fs::path ProgressStore::FileBeside(const fs::path& prefsFile) {
    if (prefsFile.empty()) return {};
    fs::path file = prefsFile;
    // Replacing the extension here would give the preferences' own path, so x.progress gets
    // x.progress.progress instead.
    if (file.extension() == ".progress") return file += ".progress";
    return file.replace_extension(".progress");
}

ProgressStore* ProgressStore::Current() {
    static PerRuntime<std::shared_ptr<ProgressStore>> current;
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    std::shared_ptr<ProgressStore>& store = current.get();
    // The path is settled on the first call in a runtime; without preferences it is empty and
    // nothing reaches the disk.
    if (!store) {
        const PrefsStore* prefs = rt->services().prefs;
        store = std::make_shared<ProgressStore>(FileBeside(prefs ? prefs->file() : fs::path{}));
    }
    return store.get();
}

void ProgressStore::Load() {
    if (_file.empty()) return;
    BoundedRead read = ReadBounded(_file, Progress::MAX_FILE_BYTES);
    if (read.outcome == BoundedRead::Outcome::Missing) return;
    if (read.outcome == BoundedRead::Outcome::NotRegular) {
        _leftAlone = true;
        Log::Line("Progress file " + _file.string() +
                  " is not a regular file; it is left alone and nothing is stored.");
        return;
    }
    std::string problem = std::move(read.problem);
    if (read.outcome == BoundedRead::Outcome::Read) {
        if (auto parsed = Progress::Parse(read.bytes, &problem)) {
            _progress = std::move(*parsed);
            // Drops days that have grown old since the last save, or that lie after today.
            _progress.KeepLastDays(Today());
            return;
        }
    }
    const auto kept = KeepAside(_file);
    Log::Line("Progress file " + _file.string() + " is unreadable (" + problem + "); " +
              (kept ? "kept as " + kept->string() : std::string("left in place")) +
              ", starting afresh.");
}

void ProgressStore::Save() {
    if (_file.empty() || _leftAlone) return;
    auto saved = WriteAtomically(_file, Progress::Format(_progress));
    // Logs the first failure in a row; a success arms the message again.
    if (!saved && !_lastSaveFailed)
        Log::Line("Progress could not be saved to " + _file.string() + ": " +
                  saved.Error().problem);
    _lastSaveFailed = !saved;
}

void ProgressStore::Change(const std::function<bool(Progress&)>& change) {
    // A `change` that returns false should leave the progress as it was, or memory and file differ
    // until the next save.
    if (change(_progress)) Save();
}

void ProgressStore::Reset() {
    _progress.ClearProgress();
    Save();
}

}  // namespace pw
