// Running Debian's programs. Arguments go to the program as a vector, never through a
// shell, so manifest text is only ever data.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "failure.h"

namespace pw::content {

// Runs program with args and waits. stdout goes to stdoutFile (discarded when it is
// empty); stderr is collected in stderrFile. Fails with "NAME failed: <first stderr line
// or exit status>".
Status RunProgram(const std::string& name, const std::string& program,
                  const std::vector<std::string>& args, const std::filesystem::path& stderrFile,
                  const std::filesystem::path& stdoutFile = {});

}  // namespace pw::content
