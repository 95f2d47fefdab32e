// WAV files built byte by byte, so that a test can say exactly which header lies.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace pw::test {

inline std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A chunk with its pad byte when the body is odd-sized.
inline std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id + Le(static_cast<uint32_t>(body.size()), 4) + body;
    if (body.size() % 2) c.push_back('\0');
    return c;
}

struct WavFormat {
    uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    int channels = 1;
    uint32_t rate = 48000;
    int bits = 16;
    uint16_t subTag = 1;  // the extensible subformat
    int blockAlign = -1;  // -1: what channels and bits make
};

inline std::string FmtBody(const WavFormat& f) {
    const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8;
    std::string b = Le(f.tag, 2) + Le(f.channels, 2) + Le(f.rate, 4) +
                    Le(f.rate * static_cast<uint32_t>(align), 4) + Le(align, 2) + Le(f.bits, 2);
    if (f.tag == 0xFFFE) {
        b += Le(22, 2) + Le(f.bits, 2) + Le(f.channels == 2 ? 3 : 4, 4);
        b += Le(f.subTag, 2) +
             std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    return b;
}

inline std::string Riff(const std::string& chunks) {
    return "RIFF" + Le(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

inline std::string Pcm16(std::initializer_list<int> samples) {
    std::string s;
    for (int v : samples)
        s += Le(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
    return s;
}

inline std::string Float32(std::initializer_list<float> samples) {
    std::string s;
    for (float v : samples) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        s += Le(bits, 4);
    }
    return s;
}

inline std::string Wav(const WavFormat& f, const std::string& data) {
    return Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", data));
}

}  // namespace pw::test
