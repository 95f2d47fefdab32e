// What the grown-ups' corner adds to a running app besides its screens: the progress
// recorder and the subtitles. Both watch the app; neither changes what a screen does.
#pragma once

namespace pw {

class Runtime;

// Attaches both to `runtime` for as long as it lives.
void AttachGrownUps(Runtime& runtime);

}  // namespace pw
