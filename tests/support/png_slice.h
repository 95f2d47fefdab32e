// A PNG file's bytes with nine-slice borders added, as the content builder writes them:
// a chunk "pwSl" right after IHDR.
#pragma once

#include <cstdint>
#include <string>

namespace pw::test {

inline uint32_t PngCrc(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

inline std::string BigEndian32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// `png` with the chunk after its IHDR (byte 33); `length` other than 8 makes a broken one.
inline std::string WithSlice(const std::string& png, int left, int top, int right, int bottom,
                             uint32_t length = 8) {
    std::string body = "pwSl";
    for (int v : {left, top, right, bottom}) {
        body += static_cast<char>(v >> 8);
        body += static_cast<char>(v);
    }
    const std::string chunk = BigEndian32(length) + body + BigEndian32(PngCrc(body));
    return png.substr(0, 33) + chunk + png.substr(33);
}

}  // namespace pw::test
