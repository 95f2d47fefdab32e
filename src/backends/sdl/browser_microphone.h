// In the browser the microphone is the user's to allow: SDL's capture there asks with
// getUserMedia when the device opens, and delivers silence until (and unless) the user
// says yes. This reads the page's answer so that the record button waits while the
// browser asks and goes, with one log line, when the user says no. Elsewhere there is
// nobody to ask: the answer is always Allowed.
#pragma once

namespace pw {

enum class BrowserAnswer { Allowed, Asking, Refused };

// The page's current answer for the microphone (asked of the browser on first use).
BrowserAnswer BrowserMicrophoneAnswer();

}  // namespace pw
