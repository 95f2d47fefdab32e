/*
 * Checks a WAV file and turns its samples into an AudioClip. Walk steps through the chunks by way
 * of a read callback, so the same checks serve a file read in parts (ReadWavLayout, which stops at
 * the layout) and one held in memory (both forms of ReadWav, through Read). Read then builds on
 * the checked layout: 16-bit samples that need no change are kept as bytes, the rest are decoded
 * to floats and, where the rates differ, resampled.
 */
#include "platform/res/wav_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/audio/resample.h"

namespace pw {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int MIN_RATE = 1000;
constexpr int MAX_RATE = 384000;
// Longer than any song of the pack; keeps a lying rate from asking for gigabytes.
constexpr int64_t MAX_SECONDS = 20 * 60;
// The GUID tail shared by the WAVE_FORMAT_EXTENSIBLE subformats of the plain tags.
constexpr unsigned char GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// WAV numbers are little-endian; joining them byte by byte works on any host and at any address:
// 0x44 0xAC gives 44100.
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string At(std::size_t offset, const std::string& text) {
    return "at byte " + std::to_string(offset) + ": " + text;
}

struct Format {
    uint16_t tag = 0;  // FORMAT_PCM or FORMAT_FLOAT once read
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// Reads a fmt chunk's body; returns a problem text, empty when the format is one we play.
std::string ReadFormat(const unsigned char* p, uint32_t size, std::size_t offset, Format& f) {
    // `size` is the size the chunk claims, but Walk passes a buffer of 40 bytes, so nothing here
    // may read past p + 40. `offset` is where the body starts in the file, for the messages.
    if (size < 16) return At(offset, "fmt chunk of " + std::to_string(size) + " bytes, need 16");
    uint16_t tag = U16(p);
    f.channels = U16(p + 2);
    // Kept unsigned until the range check: as an int, a rate of 2^31 or more would turn negative.
    const uint32_t rate = U32(p + 4);
    const uint16_t blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    // The extensible form keeps the real tag in the first two bytes of a GUID at byte 24; the
    // other 14 must match GUID_TAIL. They end at 26 + 14 = 40, hence the least size. From here on
    // `tag` is the plain one, so the checks below serve both forms.
    if (tag == FORMAT_EXTENSIBLE) {
        if (size < 40 || U16(p + 16) < 22)
            return At(offset, "extensible fmt chunk too short for its subformat");
        if (std::memcmp(p + 26, GUID_TAIL, sizeof GUID_TAIL) != 0)
            return At(offset + 24, "unknown extensible subformat");
        tag = U16(p + 24);
    }
    if (tag == FORMAT_PCM && f.bits != 16)
        return At(offset, std::to_string(f.bits) + "-bit PCM, only 16-bit is read");
    if (tag == FORMAT_FLOAT && f.bits != 32)
        return At(offset, std::to_string(f.bits) + "-bit float, only 32-bit is read");
    if (tag != FORMAT_PCM && tag != FORMAT_FLOAT)
        return U16(p) == FORMAT_EXTENSIBLE
                   ? At(offset + 24,
                        "extensible subformat " + std::to_string(tag) + ", not PCM or float")
                   : At(offset, "format tag " + std::to_string(tag) + ", not PCM or float");
    if (f.channels != 1 && f.channels != 2)
        return At(offset + 2, std::to_string(f.channels) + " channels, only 1 or 2 are read");
    if (rate < MIN_RATE || rate > MAX_RATE)
        return At(offset + 4, "sample rate " + std::to_string(rate) + " out of range");
    // A frame must be its samples with no padding, as Decode reads them back to back: 16-bit
    // stereo gives 2 * 16 / 8 = 4 bytes.
    if (blockAlign != f.channels * f.bits / 8)
        return At(offset + 12, "block align " + std::to_string(blockAlign) + " does not fit " +
                                   std::to_string(f.channels) + " channels of " +
                                   std::to_string(f.bits) + " bits");
    f.tag = tag;
    f.rate = static_cast<int>(rate);
    return {};
}

void Decode(const unsigned char* p, std::size_t count, const Format& f, float* out) {
    if (f.tag == FORMAT_PCM) {
        constexpr float scale = 1.0f / 32768.0f;
        for (std::size_t i = 0; i < count; ++i) {
            // Copied with memcpy because the samples may start at an address not aligned for their
            // type.
            int16_t v;
            if constexpr (std::endian::native == std::endian::little)
                std::memcpy(&v, p + 2 * i, 2);
            else
                v = static_cast<int16_t>(U16(p + 2 * i));
            out[i] = static_cast<float>(v) * scale;
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t bits;
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&bits, p + 4 * i, 4);
        else
            bits = U32(p + 4 * i);
        const float v = std::bit_cast<float>(bits);
        // NaN is tested first, as clamp would let it through; infinities end up at -1 or 1.
        out[i] = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
    }
}

}  // namespace

namespace {

// The chunk walk, on a file read in parts.
WavLayout Walk(std::size_t size, const WavBytes& readAt) {
    WavLayout layout;
    unsigned char head[12];
    if (size < 12 || !readAt(0, 12, reinterpret_cast<char*>(head)) ||
        std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        layout.problem = "not a WAV file (no RIFF/WAVE header)";
        return layout;
    }
    auto fail = [&layout](std::string problem) {
        layout.problem = std::move(problem);
        return layout;
    };
    Format format;
    // 0 can mean "none seen yet", since chunks start at byte 12. Data has a flag of its own
    // because an empty data chunk still counts.
    std::size_t fmtAt = 0;
    bool haveData = false;
    std::size_t dataSize = 0;
    std::size_t dataChunkAt = 0;
    // With a 16-byte fmt chunk at 12, the next chunk is at 20 + 16 = 36 and its body at 44. The
    // fmt and data chunks may come in either order; the first of each counts and other chunks are
    // skipped.
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        unsigned char chunk[8];
        if (!readAt(pos, 8, reinterpret_cast<char*>(chunk))) return fail(At(pos, "cannot be read"));
        const uint32_t chunkSize = U32(chunk + 4);
        const std::size_t body = pos + 8;
        if (chunkSize > size - body)
            return fail(At(pos, std::string(reinterpret_cast<const char*>(chunk), 4) +
                                    " chunk claims " + std::to_string(chunkSize) + " bytes, " +
                                    std::to_string(size - body) + " are left in the file"));
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmtAt) {
            // What ReadFormat looks at: the first 40 bytes at most.
            unsigned char fmt[40] = {};
            const std::size_t n = std::min<std::size_t>(chunkSize, sizeof fmt);
            if (!readAt(body, n, reinterpret_cast<char*>(fmt)))
                return fail(At(body, "cannot be read"));
            std::string problem = ReadFormat(fmt, chunkSize, body, format);
            if (!problem.empty()) return fail(problem);
            fmtAt = pos;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            haveData = true;
            layout.dataAt = body;
            dataSize = chunkSize;
            dataChunkAt = pos;
        }
        // Odd-sized chunks are padded to an even size; a missing final pad byte is harmless.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    if (!fmtAt) return fail("no fmt chunk");
    if (!haveData) return fail("no data chunk");

    // ReadFormat lets through 1 or 2 channels of 16 or 32 bits, so a frame is 2, 4 or 8 bytes and
    // the remainder below never divides by 0.
    const std::size_t frameBytes = static_cast<std::size_t>(format.channels) * format.bits / 8;
    if (dataSize % frameBytes != 0)
        return fail(At(dataChunkAt, "data chunk of " + std::to_string(dataSize) +
                                        " bytes is not a whole number of " +
                                        std::to_string(frameBytes) + "-byte frames"));
    const std::size_t frames = dataSize / frameBytes;
    if (static_cast<int64_t>(frames) > MAX_SECONDS * format.rate)
        return fail(At(dataChunkAt, "longer than " + std::to_string(MAX_SECONDS) + " s"));
    layout.channels = format.channels;
    layout.rate = format.rate;
    layout.pcm16 = format.tag == FORMAT_PCM;
    // Counted over all channels: 400 bytes of 16-bit stereo are 100 frames and 200 samples.
    layout.samples = frames * format.channels;
    return layout;
}

// `file`, when given, holds `bytes` and may be taken as the clip's own storage.
WavRead Read(std::string_view bytes, int outputRate, std::string* file) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const WavLayout layout = Walk(bytes.size(), [bytes](std::size_t at, std::size_t n, char* out) {
        // Subtracting, once `at` is known to be in range, avoids a sum at + n that could wrap.
        if (at > bytes.size() || n > bytes.size() - at) return false;
        std::memcpy(out, bytes.data() + at, n);
        return true;
    });
    if (!layout.problem.empty()) return {std::nullopt, layout.problem};
    Format format;
    format.tag = layout.pcm16 ? FORMAT_PCM : FORMAT_FLOAT;
    format.channels = layout.channels;
    format.rate = layout.rate;
    format.bits = layout.pcm16 ? 16 : 32;
    const std::size_t frames = layout.samples / format.channels;
    const unsigned char* samples = data + layout.dataAt;

    WavRead read;
    AudioClip& clip = read.clip.emplace();
    clip.channels = format.channels;
    clip.sampleRate = format.rate;
    // 16-bit samples at the rate they are played are kept as the file has them.
    if (format.tag == FORMAT_PCM && (outputRate <= 0 || format.rate == outputRate) && frames > 0 &&
        std::endian::native == std::endian::little) {
        // The bytes stay in file order, which is why only a little-endian host gets here. An empty
        // clip takes the decoding path instead and ends with no samples.
        clip.pcm16Count = frames * format.channels;
        // Taken before the move below, since `samples` and `bytes` point into the string that is
        // moved. The clip then holds the whole file, headers included, and pcm16At says where the
        // samples begin; the copy in the other branch starts at the first sample.
        const auto at = static_cast<std::size_t>(samples - data);
        if (file) {
            clip.pcm16 = std::move(*file);
            clip.pcm16At = at;
        } else {
            clip.pcm16.assign(bytes.substr(at, clip.pcm16Count * 2));
        }
        return read;
    }
    clip.samples.resize(frames * format.channels);
    Decode(samples, clip.samples.size(), format, clip.samples.data());
    // The resampler takes decoded floats, so this comes after Decode; the clip's rate must change
    // along with its samples.
    if (outputRate > 0 && format.rate != outputRate) {
        clip.samples = ResampleLinear(clip.samples, clip.channels, format.rate, outputRate);
        clip.sampleRate = outputRate;
    }
    return read;
}

}  // namespace

WavLayout ReadWavLayout(std::size_t fileSize, const WavBytes& readAt) {
    return Walk(fileSize, readAt);
}

WavRead ReadWav(std::string_view bytes, int outputRate) {
    return Read(bytes, outputRate, nullptr);
}

// `file` is moved from only when the clip keeps its bytes; after a failure or a decode it is as it
// was.
WavRead ReadWav(std::string&& file, int outputRate) {
    const std::string_view bytes = file;
    return Read(bytes, outputRate, &file);
}

}  // namespace pw
