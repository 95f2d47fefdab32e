// Small stores kept in one file each (the preferences, the grown-ups' progress): read
// only when the path names a regular file of bounded size, and written whole, atomically.
//
// WriteAtomically writes the bytes to a temporary file of its own (FILE.tmp-XXXXXX,
// locked while it is written), flushes it, renames it over FILE and flushes the folder,
// so a crash at any moment leaves either the old or the new file, never a torn one, and
// two processes writing one file never publish each other's half-written file (the last
// writer wins). Temporary files that killed writers left are removed as it goes. ReadBounded never
// blocks on a pipe that was swapped in for the file and never reads past its limit. KeepAside moves
// a bad file out of the way for a developer to look at (FILE.bad-SECONDS).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace pw {

struct BoundedRead {
    enum class Outcome {
        Missing,     // nothing at the path: a first run
        NotRegular,  // a folder, a device, a pipe: to be left alone
        Failed,      // unreadable or too large: `problem` says why
        Read,        // `bytes` holds the whole file
    };
    Outcome outcome = Outcome::Missing;
    std::string bytes;
    std::string problem;
    std::uintmax_t device = 0, inode = 0;  // of the regular file that was read
};

BoundedRead ReadBounded(const std::filesystem::path& file, std::size_t maxBytes);

// Fails with the system's reason; a failed write leaves the old file as it was.
Result<> WriteAtomically(const std::filesystem::path& file, std::string_view bytes);

// Whether the path still names the file that was read: another process may have renamed
// a new one over it meanwhile, which must be read again rather than kept aside.
bool StillInPlace(const std::filesystem::path& file, const BoundedRead& read);

// The new name of the file, or nothing when it could not be moved.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file);

}  // namespace pw
