// Reading the size of a PNG picture from its header.
//
// The engine never decodes pixels (the desktop backend does, when it first draws a
// picture); it checks that a file is a PNG (the signature, then an IHDR chunk of 13
// bytes whose checksum holds and whose values are legal) and reads width and height.
//
// A picture drawn nine-sliced (bubbles, panels, buttons) carries its borders in a chunk
// of our own right after IHDR: type "pwSl", 8 bytes of left, top, right and bottom in
// pixels (16 bits each, big-endian). Other readers skip it, as PNG has them skip any
// unknown ancillary chunk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pw {

struct PngHeader {
    int width = 0;
    int height = 0;
    // Nine-slice borders in pixels; all 0 when the picture has none.
    int sliceLeft = 0, sliceTop = 0, sliceRight = 0, sliceBottom = 0;
    std::string problem;  // empty when the header is good
};

// Signature, IHDR length and type, 13 bytes of IHDR, its checksum.
constexpr std::size_t PNG_HEADER_BYTES = 8 + 8 + 13 + 4;
// The header and a slice chunk after it: all ReadPngHeader looks at.
constexpr std::size_t PNG_START_BYTES = PNG_HEADER_BYTES + 8 + 8 + 4;

PngHeader ReadPngHeader(std::string_view bytes);

}  // namespace pw
