/*
 * Converts between 16-bit PCM WAV bytes and interleaved float samples, and finds where a clip's
 * sound begins. Bytes are put together and taken apart one at a time, so the machine's byte order
 * does not matter. Reading walks the chunks up to the first data chunk; writing builds the whole
 * file in memory before opening it.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pw::content {

namespace {

uint32_t Le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

Result<AudioBuffer> ReadWav(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure{name, "cannot read the WAV file"};
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Failure{name, "not a WAV file"};

    AudioBuffer audio;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const size_t size = Le32(chunk + 4);
        const size_t body = at + 8;
        // A chunk that runs past the end stops the walk, which keeps the fmt reads below within
        // the bytes. A data chunk is let through, so a cut-off file still yields the samples it
        // has.
        if (body + size > bytes.size() && std::memcmp(chunk, "data", 4) != 0) break;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            const uint16_t format = Le16(chunk + 8);
            audio.channels = Le16(chunk + 10);
            audio.rate = static_cast<int>(Le32(chunk + 12));
            const uint16_t bits = Le16(chunk + 22);
            // 0xFFFE is WAVE_FORMAT_EXTENSIBLE, which sox writes for some layouts.
            if ((format != 1 && format != 0xFFFE) || bits != 16 || audio.channels < 1)
                return Failure{name, "not 16-bit PCM"};
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Failure{name, "WAV data before its format"};
            // The stated size is capped at the bytes present and an odd last byte is dropped: 1000
            // stated with 501 left gives 250 samples.
            const size_t count = std::min(size, bytes.size() - body) / 2;
            audio.samples.resize(count);
            for (size_t i = 0; i < count; ++i)
                audio.samples[i] =
                    static_cast<int16_t>(Le16(bytes.data() + body + 2 * i)) / 32768.0f;
            return audio;
        }
        // An odd chunk is followed by a pad byte: a 5-byte body at 44 puts the next chunk at 50.
        at = body + size + (size & 1);
    }
    return Failure{name, "WAV file without data"};
}

Status WriteWav(const std::filesystem::path& file, const AudioBuffer& audio) {
    std::string out;
    const uint32_t dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36. One second of 48000 Hz mono gives 96036.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(audio.channels));
    Put32(out, static_cast<uint32_t>(audio.rate));
    Put32(out, static_cast<uint32_t>(audio.rate * audio.channels * 2));
    Put16(out, static_cast<uint16_t>(audio.channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    out.reserve(out.size() + dataBytes);
    for (float s : audio.samples) {
        // Clamping comes first, since a louder sample would wrap in 16 bits and change sign: 1.2
        // becomes 32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }

    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!stream) return Failure{file.string(), "cannot write the WAV file"};
    return {};
}

// One channel reaching the threshold, on either side of zero, is enough. The result counts frames,
// not samples: in stereo, a hit at sample 7 returns 3.
size_t FirstSound(const AudioBuffer& audio, float threshold) {
    const size_t frames = audio.Frames();
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < audio.channels; ++c)
            if (std::fabs(audio.samples[f * audio.channels + c]) >= threshold) return f;
    return frames;
}

}  // namespace pw::content
