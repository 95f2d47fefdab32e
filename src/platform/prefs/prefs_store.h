// The persistent preferences store: 32-bit integers and floats by string key.
//
// Every write goes to disk before it returns, atomically: the whole store is written to
// a temporary file of its own (FILE.tmp-XXXXXX), flushed, and renamed over the old file,
// so a crash at any moment leaves either the old or the new file, never a torn one. Two
// instances on one file never publish each other's half-written file: the last writer
// wins, and one starting meanwhile reads a whole file. Temporary files that a killed
// writer left are removed as it writes. A file that is corrupt,
// truncated, unreadable or larger than MAX_FILE_BYTES is kept beside the store under a
// new name, one log line says so, and the store starts from defaults. Only a regular
// file is ever read, renamed or replaced: a path that names anything else (a folder, a
// device, a pipe) is left alone, with one log line, and the store keeps its values in
// memory only; the app refuses such a path before it starts (CheckFile). Nothing here
// throws into a behaviour.
//
// File format, one entry a line, keys escaped (\\ \s \t \n \r \0):
//   pelliwink-prefs 1
//   i MusicMute 1
//   f MusicVol 0.5
//   end
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace pw {

class PrefsStore {
  public:
    struct Value {
        enum class Type { Int, Float } type = Type::Int;
        int32_t i = 0;
        float f = 0;
    };

    // Far more than the ten keys of the app take; a larger file is a bad file.
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

    // Reads the store from `file`; an empty path keeps it in memory only.
    explicit PrefsStore(std::filesystem::path file);

    // Whether `file` can be the store's file: a regular file or nothing yet. Fails when it
    // names a folder, or something that is not a regular file.
    static Result<> CheckFile(const std::filesystem::path& file);

    // A key never written, or written with the other type, reads as `fallback`.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);

    const std::map<std::string, Value, std::less<>>& entries() const { return _values; }
    const std::filesystem::path& file() const { return _file; }

    // The store's text form, and its inverse; Parse says what is wrong on failure.
    static std::string Format(const std::map<std::string, Value, std::less<>>& values);
    static std::optional<std::map<std::string, Value, std::less<>>> Parse(std::string_view text,
                                                                          std::string* problem);

  private:
    void Load();
    void Save();

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    bool _lastSaveFailed = false;
    bool _leftAlone = false;  // _file is not a regular file: never written
};

// Facade for the behaviours, over the current runtime's store. Without a store, reads
// give their defaults and writes are dropped.
struct PlayerPrefs {
    static int32_t GetInt(std::string_view key, int32_t fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void DeleteKey(std::string_view key);
};

}  // namespace pw
