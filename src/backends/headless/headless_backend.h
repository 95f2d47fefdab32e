// The deterministic backend, the backend contract's smallest implementation
// (platform/backend.h): the pack from a folder, no window, no sound device, no clock.
// Frames run with a fixed frame time; links are reported to `onOpenUrl` and recorded
// instead of being opened; input comes only from whoever drives it (tests, the runner).
// It has no window, but lays the screens out for one of a given size.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/core/pack_directory.h"

namespace pw {

class HeadlessBackend final : public Backend {
  public:
    struct Config {
        std::filesystem::path contentDir;  // the content pack's root
        std::filesystem::path dataDir;     // where preferences go
        double frameTime = 1.0 / 60;       // seconds, every frame
        // The screen the layout is made for, as a window of this size would show it
        // (reference_screen.h): the design size unless told.
        int screenWidth = 1280, screenHeight = 720;
    };
    explicit HeadlessBackend(Config config);

    std::optional<std::string> ReadPackFile(std::string_view relativePath) override;
    std::optional<std::string> ReadPackFileStart(std::string_view relativePath,
                                                 std::size_t maxBytes) override;
    std::unique_ptr<PackFile> OpenPackFile(std::string_view relativePath) override;
    std::vector<std::string> ListPackFolder(std::string_view relativeFolder) override;
    std::filesystem::path DataDirectory() override { return _config.dataDir; }
    void OpenUrl(std::string_view url) override;
    double BeginFrame(int) override { return _config.frameTime; }
    // Gives the runtime the screen's reference size.
    void Attach(Runtime& runtime, AudioSystem& audio) override;
    const std::vector<std::string>& openedUrls() const { return _opened; }

  private:
    Config _config;
    PackDirectory _pack;
    std::vector<std::string> _opened;
};

}  // namespace pw
