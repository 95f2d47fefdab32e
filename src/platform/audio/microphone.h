// A microphone: the capture side of the sound device, for a screen that records the
// child's voice and plays it straight back. Nothing it hears is written anywhere; what
// a screen reads stays in that screen's memory.
//
// A backend that can capture hands one out (Backend::microphone()); one that cannot, or
// whose device has none, gives null, and screens then offer no recording. Use:
//
//   mic.Start();                 // Capturing, Asking (the browser asks the user) or Refused
//   ... every frame:
//   n = mic.Read(buffer, max);   // what was captured since the last Read
//   mic.Stop();                  // drops what was not read; the device is let go
//
// Samples are mono floats in -1..1 at AudioSystem::RATE. Read never blocks; the samples
// come in as fast as the device (or, headless, the frame clock) delivers them. Asking
// turns into Capturing or Refused by itself; Refused stays until the app restarts, as
// the user's answer does. Main thread only.
#pragma once

#include <cstddef>
#include <string>

namespace pw {

enum class MicrophoneState {
    Closed,     // not capturing
    Asking,     // waiting for the user to allow it
    Capturing,  // Read gives what it hears
    Refused,    // the user, or the device, said no; `problem()` says why
};

class Microphone {
  public:
    virtual ~Microphone() = default;

    // What this microphone is, for the log ("default input device", a file's name).
    virtual std::string description() const = 0;
    virtual MicrophoneState state() const = 0;
    // Why it is Refused, one line.
    virtual std::string problem() const { return {}; }

    // Starts capturing (or asks first); a second Start while capturing changes nothing.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Moves up to `max` captured samples into `out`; returns how many.
    virtual std::size_t Read(float* out, std::size_t max) = 0;
};

}  // namespace pw
