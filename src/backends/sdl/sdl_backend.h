// The desktop backend on SDL2: a window to draw into and touch, the sound device, the
// content pack and data directory on disk, and links opened in the system's browser.
//
// This header is the backend's whole face to the app and includes nothing of SDL, so
// that nothing outside src/backends sees it. The app drives it once a frame:
//
//   WaitForNextFrame();                  // pacing; a press waiting ends the wait
//   PollEvents(input.Next()) ...         // false: the window was closed
//   runtime.Frame(BeginFrame(rate));     // drawing happens in the frame's draw phase
//   EndFrame();                          // shows the frame
//
// A frame that would show what the window shows already is not drawn or presented
// (Redraw::OnlyChanges); the window's own events (exposed, resized) draw it again.
//
// Open() fails (and the app exits with status 2) only when nothing can be shown: no
// video system, no window, no renderer at all. A missing sound device, font or picture
// leaves one log line and a safe fallback: silence with positions that follow frame
// time, the fixed glyph box, nothing drawn. The sound is mixed on the device's own
// thread, so slow frames do not break it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/png_codec.h"
#include "platform/backend.h"
#include "platform/core/result.h"
#include "platform/input/input.h"

namespace pw {

class Runtime;
class AudioSystem;

// What OpenUrl does with a link that passed the scheme check.
enum class LinkHandling { Open, ReportOnly };

// Which frames are drawn: only those that show something new (a screen at rest costs
// next to nothing), or every frame in full (what the first is checked against).
enum class Redraw { OnlyChanges, EveryFrame };

class SdlBackend final : public Backend {
  public:
    struct Config {
        std::filesystem::path contentDir;  // the content pack's root
        std::filesystem::path dataDir;     // empty: SDL's preference path for the app
        std::string title = "Pelliwink";
        int width = 1280;  // the window's first size
        int height = 720;
        bool openSound = true;  // false: no sound device is tried
        LinkHandling links = LinkHandling::Open;
        std::string linkOpener;  // empty: SDL's URL call; else this program
        // Runs on a thread of its own while the window opens, after the font has loaded,
        // and is done when Open returns. It may read the pack through the backend (nothing
        // else does meanwhile), but must not log or touch a runtime.
        std::function<void(Backend&)> whileWindowOpens;
    };

    // Opens the window (and the sound device), or says why nothing can be shown.
    static Result<std::unique_ptr<SdlBackend>> Open(Config config);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    std::optional<std::string> ReadPackFile(std::string_view relativePath) override;
    std::optional<std::string> ReadPackFileStart(std::string_view relativePath,
                                                 std::size_t maxBytes) override;
    std::unique_ptr<PackFile> OpenPackFile(std::string_view relativePath) override;
    std::vector<std::string> ListPackFolder(std::string_view relativeFolder) override;
    std::filesystem::path DataDirectory() override;
    void OpenUrl(std::string_view url) override;

    // Asked in every frame that draws: the camera picture to show, or none (then the AR
    // screen shows the virtual desk instead). Set by the app when it has a camera.
    std::function<std::optional<CameraBackdrop>()> cameraBackdrop;
    void ShowCameraPicture(std::function<std::optional<CameraBackdrop>()> source) override {
        cameraBackdrop = std::move(source);
    }

    // Whether a sound device is open; without one, the app's audio follows frame time.
    bool hasSound() const;
    AudioClock audioClock() const override {
        return hasSound() ? AudioClock::Device : AudioClock::FrameTime;
    }

    // Hooks drawing into the runtime's draw phase, gives the UI (made before this) the
    // font's glyph metrics, and ties decoded pictures to the scene that shows them.
    // `audio`, when the device is open, is what it plays, mixed on the device's thread
    // (its clock must be AudioClock::Device). Both outlive the backend's use of them:
    // the runtime until the backend goes, `audio` until DetachSound.
    void Attach(Runtime& runtime, AudioSystem& audio) override;
    // The device stops mixing from the audio system (silence from here on).
    void DetachSound();
    void Detach() override { DetachSound(); }

    // The default input device (sdl_microphone.h), or null after one log line.
    Microphone* DeviceMicrophone() override;

    void WaitForNextFrame() override;
    // Moves what happened in the window into `next`; false when the window was closed.
    bool PollEvents(InputFrame& next) override;
    // The frame time for the frame about to run, by the clock.
    double BeginFrame(int targetFrameRate) override;
    void EndFrame() override;

    // Writes what the window shows now as a PNG file, or says why it cannot.
    Result<> SaveScreenshot(const std::filesystem::path& file);
    // The window's pixels as the last frame left them, not drawn again (what a frame
    // that painted only a region is checked with).
    Result<RgbaPixels> ReadShownPixels();
    // Frames that painted only the region that changed.
    long long regionPaints() const;

    void SetRedraw(Redraw redraw);
    // Frames take `step` seconds each and never wait for the clock (tests).
    void DriveClock(double step);
    // Frames presented so far; a frame that shows nothing new is not presented.
    long long framesPresented() const;
    // Draw-list items kept drawn under the ones that change (0: none).
    std::size_t layersKept() const;

    // Pictures decoded so far, and held now (a scene load frees them).
    long long picturesDecoded() const;
    std::size_t picturesHeld() const;
    // Pixels of the pictures held now, as kept (each picture at the size it is drawn).
    std::size_t picturePixelsHeld() const;
    // Measurements for the figures: frames given to the sound device, and how many it
    // takes at a time.
    int64_t soundFramesGiven() const;
    int soundFramesPerBlock() const;

  private:
    struct Devices;
    explicit SdlBackend(Config config);

    Config _config;
    std::unique_ptr<Devices> _d;
};

}  // namespace pw
