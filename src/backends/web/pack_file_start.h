// In a browser page, the start of a pack file the page has not fetched yet (a picture's
// header, for its size) comes from the pack's manifest, so that building a scene does not
// fetch every picture its templates name (web/pelliwink-page.js, packFileStart).
// Included once, by the SDL backend, in the web build only.
#pragma once

#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

namespace pw::web {

// Copies at most `max` bytes into `out`; -1 when the page has no such start (the file is
// fetched already, is not in the manifest, or its stored start is shorter).
EM_JS(int, pw_pack_file_start, (const char* path, int max, char* out), {
    const bytes = Module.packFileStart ? Module.packFileStart(UTF8ToString(path), max) : null;
    if (!bytes) return -1;
    HEAPU8.set(bytes, out);
    return bytes.length;
});

inline std::optional<std::string> PackFileStart(std::string_view relativePath,
                                                std::size_t maxBytes) {
    constexpr std::size_t MOST = 4096;  // starts are headers; anything longer is read
    if (maxBytes > MOST) return std::nullopt;
    std::string bytes(maxBytes, '\0');
    const int n = pw_pack_file_start(std::string(relativePath).c_str(), static_cast<int>(maxBytes),
                                     bytes.data());
    if (n < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
}

}  // namespace pw::web
