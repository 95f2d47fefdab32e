// The grown-ups' corner's store: one Progress kept in its own file beside the
// preferences file (FOLDER/NAME.progress for the preferences FOLDER/NAME[.EXT]), written
// as the preferences are (whole, atomically, on every change) and read as safely: a
// file that is not a progress file, unreadable or larger than 64 KB is kept aside under
// a new name with one log line, and the store starts empty; a path that is not a regular
// file is never touched. Preferences in memory only mean progress in memory only.
//
// The running app's store is Current(): made on first use, beside the runtime's
// preferences, and alive as long as the runtime.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "grownups/progress.h"

namespace pw {

class ProgressStore {
  public:
    // Today as days since 1970-01-01 in local time; tests set their own.
    using Clock = std::function<int32_t()>;
    static int32_t LocalToday();

    explicit ProgressStore(std::filesystem::path file, Clock today = LocalToday);

    static std::filesystem::path FileBeside(const std::filesystem::path& prefsFile);
    // The current runtime's store; nullptr outside a runtime.
    static ProgressStore* Current();

    const Progress& progress() const { return _progress; }
    const std::filesystem::path& file() const { return _file; }
    int32_t Today() const { return _today(); }

    // Changes `progress` through `change` and saves when it returned true.
    void Change(const std::function<bool(Progress&)>& change);
    // Clears the progress, keeps the settings.
    void Reset();

  private:
    void Load();
    void Save();

    std::filesystem::path _file;
    Clock _today;
    Progress _progress;
    bool _lastSaveFailed = false;
    bool _leftAlone = false;
};

}  // namespace pw
