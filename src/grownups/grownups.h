// What the grown-ups' corner adds to a running app besides its screens: the progress
// recorder and the subtitles, which watch the app, and the slower voice, which sets the
// pace voice clips start at. None changes what a screen does.
#pragma once

namespace pw {

class Runtime;

// Attaches them to `runtime` for as long as it lives.
void AttachGrownUps(Runtime& runtime);

}  // namespace pw
