/*
 * Checks the opening bytes of a PNG in file order and takes from them the picture's size and, when
 * a slice chunk follows directly, its nine-slice borders. Each step relies on the length tests
 * before it, so the bytes must not be read in another order. The first fault returns a header
 * holding only a message with a byte offset or the missing signature.
 */
#include "platform/res/png_header.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace pw {

namespace {

constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t MAX_SIDE = 0x7FFFFFFF;

uint32_t U32BigEndian(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The reflected CRC-32 that PNG uses: it starts from all ones and is inverted at the end. A
// chunk's checksum covers its type and data but not its length, so callers start at the type.
uint32_t Crc32(const unsigned char* p, std::size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Colour type 3 holds palette indices, which have at most 8 bits, so unlike type 0 it has no depth
// of 16.
bool LegalDepth(int colourType, int depth) {
    switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

PngHeader Problem(std::string text) {
    PngHeader h;
    h.problem = std::move(text);
    return h;
}

}  // namespace

PngHeader ReadPngHeader(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    constexpr std::size_t HEADER_BYTES = PNG_HEADER_BYTES;
    if (bytes.size() < 8 || std::memcmp(p, SIGNATURE, 8) != 0)
        return Problem("not a PNG file (no PNG signature)");
    if (bytes.size() < HEADER_BYTES) return Problem("at byte 8: file ends inside the IHDR chunk");
    if (U32BigEndian(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0)
        return Problem("at byte 8: the first chunk is not a 13-byte IHDR");
    // The 17 bytes of type and data run from byte 12 to byte 28, and the stored checksum follows
    // at 29.
    if (Crc32(p + 12, 4 + 13) != U32BigEndian(p + 29))
        return Problem("at byte 29: IHDR checksum does not match");
    const uint32_t width = U32BigEndian(p + 16);
    const uint32_t height = U32BigEndian(p + 20);
    // MAX_SIDE is the largest 32-bit signed value, so the casts to int below keep the size
    // unchanged.
    if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE)
        return Problem("at byte 16: size " + std::to_string(width) + " x " +
                       std::to_string(height) + " is not a picture");
    const int depth = p[24];
    const int colourType = p[25];
    if (!LegalDepth(colourType, depth))
        return Problem("at byte 24: bit depth " + std::to_string(depth) + " with colour type " +
                       std::to_string(colourType) + " is not legal");
    if (p[26] != 0 || p[27] != 0 || p[28] > 1)
        return Problem("at byte 26: unknown compression, filter or interlace method");
    PngHeader h;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    // The slice chunk, when the next chunk is one.
    constexpr std::size_t AT = PNG_HEADER_BYTES;
    // Any other chunk here, or a file ending too soon to tell, is no fault: the header is returned
    // with borders of 0.
    if (bytes.size() < AT + 8 || std::memcmp(p + AT + 4, "pwSl", 4) != 0) return h;
    if (U32BigEndian(p + AT) != 8 || bytes.size() < PNG_START_BYTES)
        return Problem("at byte " + std::to_string(AT) + ": the slice chunk is not 8 bytes");
    if (Crc32(p + AT + 4, 4 + 8) != U32BigEndian(p + AT + 16))
        return Problem("at byte " + std::to_string(AT + 16) +
                       ": slice chunk checksum does not match");
    const unsigned char* b = p + AT + 8;
    // Value i is the big-endian pair at bytes 2i and 2i + 1: 01 02 gives 258.
    auto u16 = [&](int i) { return (b[2 * i] << 8) | b[2 * i + 1]; };
    h.sliceLeft = u16(0);
    h.sliceTop = u16(1);
    h.sliceRight = u16(2);
    h.sliceBottom = u16(3);
    // Opposite borders may meet but not overlap: in a width of 20, left 10 and right 10 pass,
    // while 11 and 10 are refused.
    if (int64_t{h.sliceLeft} + h.sliceRight > h.width ||
        int64_t{h.sliceTop} + h.sliceBottom > h.height)
        return Problem("at byte " + std::to_string(AT + 8) + ": slice borders " +
                       std::to_string(h.sliceLeft) + ", " + std::to_string(h.sliceTop) + ", " +
                       std::to_string(h.sliceRight) + ", " + std::to_string(h.sliceBottom) +
                       " do not fit in " + std::to_string(width) + " x " + std::to_string(height));
    return h;
}

}  // namespace pw
