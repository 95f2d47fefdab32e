// The backend contract: what a device backend implements for the app to run on it.
//
// A backend supplies devices; the app host (app/app_host.h) owns the runtime and its
// services and drives the backend. The headless backend (tests, --headless) is the
// smallest implementation: files from a folder, a fixed frame time, and the defaults
// below for the devices it lacks. The desktop backend (SDL2) implements all of it. A new
// backend goes down this checklist, and its tests instantiate the conformance suite
// (tests/backends/backend_conformance.h) as both others do.
//
//   Files        ReadPackFile, ReadPackFileStart, OpenPackFile, ListPackFolder: the
//                content pack, read only through here (it may sit inside a package).
//   Preferences  DataDirectory: where the app writes (the preferences file "prefs").
//   Links        OpenUrl, for links the app has checked (http, https, mailto);
//                `onOpenUrl` hears each first (the script runner prints `url` lines).
//   Frame        the host runs every frame as
//                  WaitForNextFrame();                         // pacing
//                  if (!PollEvents(input.Next())) quit;        // input events
//                  runtime.Frame(BeginFrame(targetFrameRate)); // the frame time
//                  EndFrame();                                 // show what was drawn
//   Drawing      Attach hooks the backend into the runtime (Detach lets go): its draw
//                phase draws the UI's draw list (platform/ui/draw_list.h) and the main
//                camera's models.
//   Audio        audioClock says what play positions follow; with AudioClock::Device
//                the backend's sound device plays the audio system given to Attach.
//   Camera       ShowCameraPicture: the picture behind the AR scene, when there is one.
//   Microphone   DeviceMicrophone: what screens record the child's voice with
//                (microphone.h); null when the device has none, which the backend says
//                once in the log. Asked only when a screen first wants to record.
// Everything is called on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/microphone.h"

namespace pw {

class Runtime;
struct InputFrame;
// A file of the content pack kept open to read parts of it as they are needed (a long
// clip streamed as it plays).
class PackFile {
  public:
    virtual ~PackFile() = default;
    // The file's size when it was opened.
    virtual std::size_t size() const = 0;
    // `n` bytes from `offset` into `out`; false when the file no longer holds them.
    virtual bool ReadAt(std::size_t offset, std::size_t n, char* out) = 0;
};

// A camera picture shown behind the AR screen's models, covering the screen (cropped to
// its shape): RGB, rows packed; `serial` changes with every new picture.
struct CameraBackdrop {
    int width = 0, height = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> rgb;
    long long serial = 0;
    bool live = false;  // from a camera device: never written anywhere (no screenshot)
};

class Backend {
  public:
    virtual ~Backend() = default;

    // The bytes of a file of the content pack, by its path relative to the pack's root.
    // No value when the path is absolute, contains "..", resolves outside the pack or
    // names no regular file.
    virtual std::optional<std::string> ReadPackFile(std::string_view relativePath) = 0;
    // The first `maxBytes` bytes of such a file (all of it when it is shorter): what a
    // header needs. Backends that can read part of a file say so here.
    virtual std::optional<std::string> ReadPackFileStart(std::string_view relativePath,
                                                         std::size_t maxBytes) {
        auto bytes = ReadPackFile(relativePath);
        if (bytes && bytes->size() > maxBytes) bytes->resize(maxBytes);
        return bytes;
    }
    // The same file kept open, for reading parts of it; null for the same paths as
    // ReadPackFile, and from backends that cannot (whole reads are used then).
    virtual std::unique_ptr<PackFile> OpenPackFile(std::string_view relativePath) {
        (void)relativePath;
        return nullptr;
    }
    // The names of the regular files directly inside a folder of the pack, sorted.
    virtual std::vector<std::string> ListPackFolder(std::string_view relativeFolder) = 0;
    // Where the app may write (preferences and the like).
    virtual std::filesystem::path DataDirectory() = 0;
    // Opens a link that Application::OpenURL has already checked; tells `onOpenUrl` first.
    virtual void OpenUrl(std::string_view url) = 0;
    std::function<void(std::string_view url)> onOpenUrl;

    // Frame and pacing. Waits until the next frame is due (default: no wait).
    virtual void WaitForNextFrame() {}
    // Moves what happened on the device since the last frame (presses, touches, keys)
    // into `next`; false when the user closed the app. Default: nothing happens.
    virtual bool PollEvents(InputFrame& next) {
        (void)next;
        return true;
    }
    // The frame time of the frame about to run, seconds: by the clock or fixed.
    virtual double BeginFrame(int targetFrameRate) {
        (void)targetFrameRate;
        return 1.0 / 60;
    }
    // Shows what the frame drew (default: nothing to show).
    virtual void EndFrame() {}

    // Drawing and sound: hooks the backend into `runtime` (made with its services) for
    // as long as both live; `audio` is what its sound device plays. Default: nothing is
    // drawn or played.
    virtual void Attach(Runtime& runtime, AudioSystem& audio) {
        (void)runtime;
        (void)audio;
    }
    // Lets go of what Attach was given; the host calls it before they go.
    virtual void Detach() {}
    // What play positions follow: the sound device's (Device) or frame time.
    virtual AudioClock audioClock() const { return AudioClock::FrameTime; }

    // Camera: asked in every frame that draws for the camera picture to show behind the
    // AR scene; none, or no source, shows the scene as it is. Default: never shown.
    virtual void ShowCameraPicture(std::function<std::optional<CameraBackdrop>()> source) {
        (void)source;
    }

    // The microphone screens record with: one fed in (a sound file, for scripts) when
    // there is, else the device's. Null: nothing to record with.
    Microphone* microphone() { return _feeding ? _fed.get() : DeviceMicrophone(); }
    // Puts `microphone` in the device's place (null: no microphone at all), for as long as
    // the backend lives; the one it replaces is stopped first.
    void FeedMicrophone(std::unique_ptr<Microphone> microphone) {
        if (_fed) _fed->Stop();
        _fed = std::move(microphone);
        _feeding = true;
    }
    // The device's own; it stays the backend's. Default (and headless): none, and nothing
    // logged, so runs without a microphone print what they always did.
    virtual Microphone* DeviceMicrophone() { return nullptr; }

  private:
    std::unique_ptr<Microphone> _fed;
    bool _feeding = false;
};

}  // namespace pw
