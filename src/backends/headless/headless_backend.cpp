/*
 * Serves the runtime from a Config and a folder: pack reads all go to one PackDirectory, Attach
 * hands over the screen size, and links end up in a list instead of a browser.
 */
#include "backends/headless/headless_backend.h"

#include "platform/core/reference_screen.h"
#include "platform/core/runtime.h"

namespace pw {

// _pack is built from _config, not from the moved-from parameter, so _config must stay declared
// before it.
HeadlessBackend::HeadlessBackend(Config config)
    : _config(std::move(config)), _pack(_config.contentDir) {}

std::optional<std::string> HeadlessBackend::ReadPackFile(std::string_view relativePath) {
    return _pack.Read(relativePath);
}

std::optional<std::string> HeadlessBackend::ReadPackFileStart(std::string_view relativePath,
                                                              std::size_t maxBytes) {
    return _pack.Read(relativePath, maxBytes);
}

std::unique_ptr<PackFile> HeadlessBackend::OpenPackFile(std::string_view relativePath) {
    return _pack.Open(relativePath);
}

std::vector<std::string> HeadlessBackend::ListPackFolder(std::string_view relativeFolder) {
    return _pack.List(relativeFolder);
}

void HeadlessBackend::Attach(Runtime& runtime, AudioSystem&) {
    runtime.SetScreenSize(ReferenceScreen::SizeFor(static_cast<float>(_config.screenWidth),
                                                   static_cast<float>(_config.screenHeight)));
}

void HeadlessBackend::OpenUrl(std::string_view url) {
    // Recorded first, so a callback that looks at openedUrls() already finds this link.
    _opened.emplace_back(url);
    if (onOpenUrl) onOpenUrl(url);
}

}  // namespace pw
