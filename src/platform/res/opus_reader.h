// Decoding Ogg Opus files into audio clips: the voices and music of an installed pack.
//
// Read: one logical Ogg stream (RFC 3533) carrying Opus (RFC 7845), mono or stereo,
// channel mapping family 0, every page's checksum right. The output is always 48 kHz,
// Opus's own rate, and exactly as long as the stream says: the encoder's pre-skip is
// dropped at the start and the last page's granule position ends it, so a clip has the
// frame count of the file it was encoded from. The header's output gain is applied.
//
// Refused, with a problem that names the byte offset where it was found: anything
// else, a stream that ends before the length it gives, and a packet that does not
// decode (when decoded whole; while streaming such a packet plays as silence).
//
// Portable: no backend in it, only libopus, so that every platform reads the same pack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

struct OpusDecoder;  // libopus's

namespace pw {

// The Opus packets of one file, in order, with what decoding them needs.
struct OpusPackets {
    int channels = 0;
    int preSkip = 0;     // frames at the start that are the encoder's, not the clip's
    int gain = 0;        // output gain, Q7.8 dB
    int64_t frames = 0;  // the clip's length in frames at 48 kHz
    std::string bytes;   // every packet, one after another
    struct Packet {
        std::size_t at = 0, size = 0;  // in `bytes`
        std::size_t fileAt = 0;        // the page it starts on, for messages
    };
    std::vector<Packet> packets;
};

struct OpusParse {
    std::shared_ptr<const OpusPackets> packets;  // none when the file is refused
    std::string problem;
};
// The packets of an Ogg Opus file, checked; nothing is decoded yet.
OpusParse ParseOggOpus(std::string_view file);

// Decodes packets front to back into 16-bit samples, interleaved, native order.
class OpusDecoding {
  public:
    explicit OpusDecoding(std::shared_ptr<const OpusPackets> packets);
    ~OpusDecoding();
    OpusDecoding(const OpusDecoding&) = delete;
    OpusDecoding& operator=(const OpusDecoding&) = delete;

    bool ok() const { return _decoder != nullptr; }
    // Up to `frames` frames from the position on; fewer only at the clip's end. A packet
    // that does not decode gives silence and leaves its problem in `problem`.
    int64_t Read(int16_t* out, int64_t frames);
    // Back to the clip's first frame.
    void Rewind();
    int64_t position() const { return _position; }
    const std::string& problem() const { return _problem; }

  private:
    bool DecodeNext();

    std::shared_ptr<const OpusPackets> _packets;
    ::OpusDecoder* _decoder = nullptr;
    std::size_t _next = 0;          // the packet to decode next
    int64_t _position = 0;          // clip frames given out so far
    int64_t _skip = 0;              // decoded frames still to drop (the pre-skip)
    std::vector<int16_t> _pending;  // decoded and not yet given out
    std::size_t _pendingAt = 0;     // samples of _pending already given out
    std::string _problem;
};

struct OpusRead {
    std::optional<AudioClip> clip;  // 16-bit samples in `pcm16`; name left empty
    std::string problem;
};
// The whole file decoded.
OpusRead ReadOpus(std::string_view file);

// A clip's samples decoded as the mixer reads them (AudioClip::pcm16Stream, from byte
// 0): reading on from where the last read ended continues the decoding; reading from
// an earlier frame decodes again from the start, so every read gives the same samples.
std::shared_ptr<SampleStream> OpusSampleStream(std::shared_ptr<const OpusPackets> packets);

}  // namespace pw
