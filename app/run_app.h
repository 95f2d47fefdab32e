// Running the app as the command line asks: what the options name is checked (the content
// pack, the preferences file, the script), their defaults are filled in, and the host of
// the backend they ask for runs. The options enter each host once, from here.
#pragma once

#include "options.h"

namespace pw {

// Returns the process's exit status: 2 for a bad argument, else the app's or script's.
int RunApp(AppOptions options);

}  // namespace pw
