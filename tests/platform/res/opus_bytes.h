// Ogg Opus files made in memory with libopus, page by page, so that a test can say
// which page or packet is wrong.
#pragma once

#include <opus.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pw::test {

// Low byte first, as Ogg and Opus headers store numbers: OggLe(48000, 4) gives 80 BB 00 00. The
// value is 64 bits wide because the granule position fills eight bytes.
inline std::string OggLe(uint64_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// Works bit by bit from the top bit down, starting at zero with no final inversion, so a
// zlib-style CRC-32 would not match it. The page must come with its checksum field still zero.
inline uint32_t OggCrc(const std::string& page) {
    uint32_t crc = 0;
    for (unsigned char c : page) {
        crc ^= static_cast<uint32_t>(c) << 24;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// One page holding `packets` whole; `type` 2 begins the stream, 4 ends it.
inline std::string OggPage(const std::vector<std::string>& packets, int64_t granule,
                           uint32_t sequence, int type = 0, uint32_t serial = 7) {
    std::string lacing, body;
    for (const std::string& p : packets) {
        std::size_t n = p.size();
        // A packet's length is the sum of its lacing bytes, and a byte below 255 ends it: 600
        // becomes 255, 255, 90. A length of exactly 255 needs the closing 0, or the packet would
        // run on into the next.
        for (; n >= 255; n -= 255)
            lacing.push_back(static_cast<char>(255));
        lacing.push_back(static_cast<char>(n));
        body += p;
    }
    std::string page = "OggS";
    page.push_back('\0');
    page.push_back(static_cast<char>(type));
    page += OggLe(static_cast<uint64_t>(granule), 8) + OggLe(serial, 4) + OggLe(sequence, 4) +
            OggLe(0, 4);
    page.push_back(static_cast<char>(lacing.size()));
    page += lacing + body;
    const std::string crc = OggLe(OggCrc(page), 4);
    // The checksum sits after 4 + 1 + 1 + 8 + 4 + 4 = 22 bytes, and was taken over the four zeros
    // put there above.
    page.replace(22, 4, crc);
    return page;
}

inline std::string OpusHead(int channels, int preSkip) {
    return "OpusHead" + std::string(1, '\1') + std::string(1, static_cast<char>(channels)) +
           OggLe(preSkip, 2) + OggLe(48000, 4) + OggLe(0, 2) + std::string(1, '\0');
}

struct OpusFile {
    std::string bytes;
    std::vector<float> samples;  // what was encoded, interleaved
    // Kept apart from the pages so that a test can put a single packet into a page of its own
    // making.
    std::vector<std::string> packets;
    int preSkip = 0;
};

// `frames` frames of `value(frame, channel)` encoded in 20 ms packets, `perPage` a page.
inline OpusFile EncodeOpus(int channels, int64_t frames,
                           const std::function<float(int64_t, int)>& value, int perPage = 10) {
    OpusFile f;
    int error = 0;
    OpusEncoder* enc = opus_encoder_create(48000, channels, OPUS_APPLICATION_AUDIO, &error);
    opus_encoder_ctl(enc, OPUS_SET_BITRATE(96000));
    opus_int32 lookahead = 0;
    opus_encoder_ctl(enc, OPUS_GET_LOOKAHEAD(&lookahead));
    f.preSkip = lookahead;
    for (int64_t k = 0; k < frames; ++k)
        for (int c = 0; c < channels; ++c)
            f.samples.push_back(value(k, c));
    // Enough packets to give out the pre-skip and every frame.
    const int64_t total = frames + f.preSkip;
    std::vector<float> in(static_cast<std::size_t>(960 * channels));
    for (int64_t at = 0; at < total; at += 960) {
        for (int i = 0; i < 960 * channels; ++i) {
            const auto s = static_cast<std::size_t>(at * channels + i);
            // Silence past the end pushes the last real frames out of the encoder's delay.
            in[static_cast<std::size_t>(i)] = s < f.samples.size() ? f.samples[s] : 0.0f;
        }
        unsigned char out[1500];
        const int n = opus_encode_float(enc, in.data(), 960, out, sizeof out);
        f.packets.emplace_back(reinterpret_cast<char*>(out), static_cast<std::size_t>(n));
    }
    opus_encoder_destroy(enc);
    f.bytes = OggPage({OpusHead(channels, f.preSkip)}, 0, 0, 2) +
              OggPage({std::string("OpusTags") + OggLe(0, 4) + OggLe(0, 4)}, 0, 1);
    uint32_t sequence = 2;
    for (std::size_t p = 0; p < f.packets.size(); p += perPage) {
        std::vector<std::string> page;
        for (std::size_t q = p; q < p + perPage && q < f.packets.size(); ++q)
            page.push_back(f.packets[q]);
        const bool last = p + perPage >= f.packets.size();
        // The granule counts frames from the stream's start, pre-skip included. With ten packets a
        // page, the first full audio page ends at 9600. The last page gives `total` instead, which
        // trims the silence that filled up the last packet.
        const int64_t granule = last ? total : static_cast<int64_t>(p + page.size()) * 960;
        f.bytes += OggPage(page, granule, sequence++, last ? 4 : 0);
    }
    return f;
}

// The second channel is the first upside down, so swapped or mixed channels show up as a large
// error.
inline float Tone(int64_t k, int c) {
    return (c ? -0.4f : 0.4f) * static_cast<float>(std::sin(2 * M_PI * 440.0 * k / 48000));
}

}  // namespace pw::test
