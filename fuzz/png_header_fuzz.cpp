// Feeds arbitrary bytes to the PNG header reader: it either names a problem or gives a
// legal size, and it reads no more than the header.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/res/png_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const pw::PngHeader header = pw::ReadPngHeader(bytes);
    if (header.problem.empty()) {
        if (header.width <= 0 || header.height <= 0) __builtin_trap();
        // What a header says depends on its first bytes only (the pack reads no more).
        const pw::PngHeader start = pw::ReadPngHeader(bytes.substr(0, pw::PNG_START_BYTES));
        if (!start.problem.empty() || start.width != header.width ||
            start.height != header.height || start.sliceLeft != header.sliceLeft ||
            start.sliceBottom != header.sliceBottom)
            __builtin_trap();
    }
    return 0;
}
