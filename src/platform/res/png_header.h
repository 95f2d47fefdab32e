// Reading the size of a PNG picture from its header.
//
// The engine never decodes pixels (the desktop backend does, when it first draws a
// picture); it checks that a file is a PNG (the signature, then an IHDR chunk of 13
// bytes whose checksum holds and whose values are legal) and reads width and height.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pw {

struct PngHeader {
    int width = 0;
    int height = 0;
    std::string problem;  // empty when the header is good
};

// Signature, IHDR length and type, 13 bytes of IHDR, its checksum: all ReadPngHeader
// looks at.
constexpr std::size_t PNG_HEADER_BYTES = 8 + 8 + 13 + 4;

PngHeader ReadPngHeader(std::string_view bytes);

}  // namespace pw
