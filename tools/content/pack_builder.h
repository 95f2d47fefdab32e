// Building the content pack: reads every manifest under the content directory, makes
// each asset whose recipe changed since the last build (several at once), copies the
// other files as they are, removes what is no longer made, and writes pack.json.
//
// Each asset's recipe (its manifest line, and this tool itself) is hashed into a key
// kept in the cache's index; an asset whose key is unchanged and whose file exists is
// left alone. That is the whole of the incremental build.
#pragma once

#include "build_options.h"
#include "failure.h"

namespace pw::content {

struct BuildReport {
    int made = 0;      // assets made or copied in this build
    int upToDate = 0;  // assets left as they were
    int removed = 0;   // files removed because nothing makes them any more
    int files = 0;     // files in the pack, pack.json excluded
};

// Fails with the first problem in manifest order: a malformed line, a missing emoji,
// a failed program. An asset that failed to build is removed from the pack.
Result<BuildReport> BuildPack(const BuildOptions& options);

}  // namespace pw::content
