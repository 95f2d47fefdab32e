/*
 * Unpacks Ogg Opus bytes into a list of checked packets, then decodes these to 48 kHz 16-bit
 * samples, either all at once into a clip or piece by piece for a stream. Parsing settles the
 * clip's length, pre-skip and gain before any decoder exists. Both ways of decoding go through the
 * same decoder wrapper, which only runs forward: an earlier position is reached by rewinding and
 * decoding again. The packet list is shared and read-only, while each wrapper has its own decoder
 * and position.
 */
#include "platform/res/opus_reader.h"

#include <opus.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace pw {

namespace {

constexpr int RATE = 48000;
constexpr int MAX_PACKET_FRAMES = 5760;  // 120 ms, the longest packet Opus has

// The top byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted by 24
// would not fit a signed int.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const unsigned char* p) {
    return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

// Ogg's checksum: CRC-32, polynomial 0x04C11DB7, not reflected, starting from 0.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            // The checksum is not reflected, so the byte enters at the top and bits leave from the
            // top.
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// The stored checksum was made with its own four bytes (22 to 25) taken as 0, so they must count
// as 0 here too or no page would match.
uint32_t PageCrc(const unsigned char* page, std::size_t size) {
    const auto& table = CrcTable();
    uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = (i >= 22 && i < 26) ? 0 : page[i];  // the CRC field as 0
        crc = (crc << 8) ^ table[((crc >> 24) ^ c) & 0xFF];
    }
    return crc;
}

std::string At(std::size_t offset, const std::string& what) {
    return "byte " + std::to_string(offset) + ": " + what;
}

}  // namespace

OpusParse ParseOggOpus(std::string_view file) {
    OpusParse result;
    auto out = std::make_shared<OpusPackets>();
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    const std::size_t n = file.size();
    std::size_t pos = 0;
    uint32_t serial = 0;
    uint32_t sequence = 0;
    bool first = true, ended = false;
    int headers = 0;     // header packets seen (OpusHead, OpusTags)
    std::string packet;  // the packet being gathered, maybe across pages
    std::size_t packetFileAt = 0;
    bool gathering = false;  // the last page left a packet unfinished
    int64_t lastGranule = -1;
    // result.packets is set only at the very end, so a failure at any point returns a problem and
    // no packets.
    auto fail = [&](std::size_t at, const std::string& what) {
        result.problem = At(at, what);
        return result;
    };
    while (pos < n) {
        if (ended) return fail(pos, "data after the end of the stream");
        const unsigned char* page = data + pos;
        // The length checks go in steps (4 bytes, the 27 of the fixed header, the segment table,
        // the whole page), each made before the bytes it covers are read.
        if (n - pos < 4 || std::memcmp(page, "OggS", 4) != 0) return fail(pos, "no Ogg page here");
        if (n - pos < 27) return fail(pos, "a page header cut short");
        if (page[4] != 0) return fail(pos + 4, "an Ogg version other than 0");
        const unsigned type = page[5];
        const auto granule = static_cast<int64_t>(Le64(page + 6));
        const uint32_t pageSerial = Le32(page + 14);
        const uint32_t pageSequence = Le32(page + 18);
        const unsigned segments = page[26];
        if (n - pos < 27u + segments) return fail(pos, "a segment table cut short");
        // The table's bytes add up to the body's size: 255, 255 and 10 make a body of 520 bytes.
        std::size_t bodySize = 0;
        for (unsigned s = 0; s < segments; ++s)
            bodySize += page[27 + s];
        const std::size_t pageSize = 27 + segments + bodySize;
        if (n - pos < pageSize) return fail(pos, "a page cut short");
        if (PageCrc(page, pageSize) != Le32(page + 22))
            return fail(pos, "a page whose checksum is wrong");
        if (first) {
            if (!(type & 0x02)) return fail(pos, "the first page does not begin a stream");
            serial = pageSerial;
        } else {
            if (pageSerial != serial) return fail(pos + 14, "a second logical stream");
            // Pages must be numbered without gaps, but the first may have any number, as nothing
            // compares it.
            if (pageSequence != sequence + 1) return fail(pos + 18, "a page missing before this");
            if (type & 0x02) return fail(pos, "a stream begun twice");
        }
        // The page's "continued" flag must agree with how the last page ended; otherwise bytes of
        // two different packets would be joined into one.
        if (bool(type & 0x01) != gathering)
            return fail(
                pos, gathering ? "a packet left unfinished" : "a continued packet with no start");
        sequence = pageSequence;
        // The packets the page finishes.
        std::size_t body = pos + 27 + segments;
        // A segment of 255 bytes means the packet goes on, and a shorter one ends it. A packet of
        // exactly 510 bytes is therefore 255, 255, 0, and the final 0 must still be handled to
        // finish it. `packet` and `gathering` outlive the page, so a packet may run over several.
        for (unsigned s = 0; s < segments; ++s) {
            const unsigned lace = page[27 + s];
            if (!gathering) packetFileAt = pos;
            packet.append(file.substr(body, lace));
            body += lace;
            gathering = lace == 255;
            if (gathering) continue;
            if (headers == 0) {
                const auto* h = reinterpret_cast<const unsigned char*>(packet.data());
                if (packet.size() < 19 || std::memcmp(h, "OpusHead", 8) != 0)
                    return fail(packetFileAt, "no OpusHead packet: not an Opus stream");
                // Only the upper four bits of the version are tested, so versions 0 to 15 are
                // accepted.
                if ((h[8] & 0xF0) != 0)
                    return fail(packetFileAt + 8, "an OpusHead version this reader does not know");
                out->channels = h[9];
                out->preSkip = h[10] | (h[11] << 8);
                // The cast to 16 bits brings back the sign: bytes 00 FF give 0xFF00, which is
                // -256, or -1 dB in Q7.8.
                out->gain = static_cast<int16_t>(h[16] | (h[17] << 8));
                if (out->channels != 1 && out->channels != 2)
                    return fail(packetFileAt + 9, std::to_string(out->channels) +
                                                      " channels (mono and stereo are read)");
                if (h[18] != 0)
                    return fail(packetFileAt + 18, "a channel mapping other than family 0");
                if (type & 0x04 || granule != 0 || s + 1 != segments)
                    return fail(packetFileAt, "the OpusHead packet is not alone on its page");
            } else if (headers == 1) {
                if (packet.size() < 8 || std::memcmp(packet.data(), "OpusTags", 8) != 0)
                    return fail(packetFileAt, "no OpusTags packet after OpusHead");
            } else {
                if (packet.empty()) return fail(packetFileAt, "an empty audio packet");
                // The packet is kept as an offset, not a pointer, because `bytes` may move in
                // memory as it grows.
                out->packets.push_back({out->bytes.size(), packet.size(), packetFileAt});
                out->bytes += packet;
            }
            ++headers;
            packet.clear();
        }
        // A granule position of -1 marks a page on which no packet ends, so it says nothing about
        // the length. Header pages are left out by waiting for the first audio packet.
        if (headers > 2 && granule != -1) {
            if (granule < lastGranule) return fail(pos + 6, "a granule position going back");
            lastGranule = granule;
        }
        ended = type & 0x04;
        first = false;
        pos += pageSize;
    }
    if (first) return fail(0, "an empty file");
    if (headers < 2) return fail(pos, "the stream ends inside its headers");
    if (gathering) return fail(pos, "the stream ends inside a packet");
    // A stream with no audio packets passes this and becomes a clip of 0 frames.
    if (lastGranule < 0 && !out->packets.empty())
        return fail(pos, "no page gives the stream's length");
    // The granule position counts the pre-skip as well: a last position of 48312 with a pre-skip
    // of 312 leaves 48000 frames, one second. A position inside the pre-skip gives 0, not a
    // negative length.
    out->frames = std::max<int64_t>(0, lastGranule - out->preSkip);
    result.packets = std::move(out);
    return result;
}

OpusDecoding::OpusDecoding(std::shared_ptr<const OpusPackets> packets)
    : _packets(std::move(packets)) {
    // Without packets the decoder stays null, so ok() is false although `problem` is empty.
    if (!_packets) return;
    int error = 0;
    _decoder = opus_decoder_create(RATE, _packets->channels, &error);
    if (error != OPUS_OK) {
        _decoder = nullptr;
        _problem = std::string("cannot start an Opus decoder: ") + opus_strerror(error);
        return;
    }
    if (_packets->gain) opus_decoder_ctl(_decoder, OPUS_SET_GAIN(_packets->gain));
    _skip = _packets->preSkip;
}

OpusDecoding::~OpusDecoding() {
    if (_decoder) opus_decoder_destroy(_decoder);
}

// A reset forgets the decoder's signal history but keeps its gain setting, so only the pre-skip
// has to be set up again. An earlier problem stays recorded.
void OpusDecoding::Rewind() {
    if (!_decoder) return;
    opus_decoder_ctl(_decoder, OPUS_RESET_STATE);
    _next = 0;
    _position = 0;
    _skip = _packets->preSkip;
    _pending.clear();
    _pendingAt = 0;
}

// Replaces _pending, so it may be called only once everything in it has been given out. False
// means that there are no more packets.
bool OpusDecoding::DecodeNext() {
    if (_next >= _packets->packets.size()) return false;
    const OpusPackets::Packet& p = _packets->packets[_next++];
    const int channels = _packets->channels;
    // Room for the longest packet is made first, as the true length is known only after decoding;
    // the buffer is cut to it below.
    _pending.resize(static_cast<std::size_t>(MAX_PACKET_FRAMES) * channels);
    const auto* data = reinterpret_cast<const unsigned char*>(_packets->bytes.data() + p.at);
    int frames = opus_decode(_decoder, data, static_cast<opus_int32>(p.size), _pending.data(),
                             MAX_PACKET_FRAMES, 0);
    if (frames < 0) {
        // Only the first problem is kept; later bad packets still become silence.
        if (_problem.empty())
            _problem = At(p.fileAt, std::string("a packet that does not decode (") +
                                        opus_strerror(frames) + ")");
        // Silence as long as the packet says it lasts, so what follows keeps its place.
        frames =
            std::max(0, opus_packet_get_nb_samples(data, static_cast<opus_int32>(p.size), RATE));
        frames = std::min(frames, MAX_PACKET_FRAMES);
        std::fill(_pending.begin(), _pending.end(), int16_t{0});
    }
    _pending.resize(static_cast<std::size_t>(frames) * channels);
    _pendingAt = 0;
    // With a pre-skip of 312 and a stereo packet of 960 frames, 312 frames are dropped and
    // _pendingAt becomes 624 samples, leaving 648 frames. A packet wholly inside the pre-skip
    // leaves nothing pending, and Read then asks for the next one.
    const int64_t dropped = std::min<int64_t>(_skip, frames);
    _skip -= dropped;
    _pendingAt = static_cast<std::size_t>(dropped) * channels;
    return true;
}

int64_t OpusDecoding::Read(int16_t* out, int64_t frames) {
    if (!_decoder) return 0;
    const int channels = _packets->channels;
    // Cutting the request to what is left of the clip hides the padding that the last packet may
    // hold past the stream's end.
    frames = std::min(frames, _packets->frames - _position);
    int64_t done = 0;
    while (done < frames) {
        if (_pendingAt >= _pending.size() && !DecodeNext()) break;
        const auto available = static_cast<int64_t>(_pending.size() - _pendingAt) / channels;
        const int64_t take = std::min(available, frames - done);
        // A null `out` still decodes and moves the position on, which is how a caller skips ahead.
        if (out) std::copy_n(_pending.data() + _pendingAt, take * channels, out + done * channels);
        _pendingAt += static_cast<std::size_t>(take * channels);
        done += take;
    }
    _position += done;
    return done;
}

OpusRead ReadOpus(std::string_view file) {
    OpusRead result;
    OpusParse parsed = ParseOggOpus(file);
    if (!parsed.packets) {
        result.problem = parsed.problem;
        return result;
    }
    OpusDecoding decoding(parsed.packets);
    if (!decoding.ok()) {
        result.problem = decoding.problem();
        return result;
    }
    const int channels = parsed.packets->channels;
    const int64_t frames = parsed.packets->frames;
    std::vector<int16_t> samples(static_cast<std::size_t>(frames * channels));
    const int64_t got = decoding.Read(samples.data(), frames);
    // Checked before the count, because a packet that fails to decode is replaced by silence and
    // can leave the count complete.
    if (!decoding.problem().empty()) {
        result.problem = decoding.problem();
        return result;
    }
    if (got < frames) {
        result.problem = At(file.size(), "the stream ends " + std::to_string(frames - got) +
                                             " frames before the length it gives");
        return result;
    }
    AudioClip clip;
    clip.sampleRate = RATE;
    clip.channels = channels;
    clip.pcm16.resize(samples.size() * 2);
    // Samples are stored low byte first whatever the machine's own order: 0x1234 becomes 34 12.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto v = static_cast<uint16_t>(samples[i]);
        clip.pcm16[2 * i] = static_cast<char>(v & 0xFF);
        clip.pcm16[2 * i + 1] = static_cast<char>(v >> 8);
    }
    // Counts single samples, not frames: a stereo clip of 100 frames has 200.
    clip.pcm16Count = samples.size();
    result.clip = std::move(clip);
    return result;
}

namespace {

// The decoder is made on the first read: a scene holds many clips (a lesson's words)
// that it may never play.
class OpusStream final : public SampleStream {
  public:
    // _channels is declared before _packets and so is set first, while `packets` has not yet been
    // moved from. Swapping the two members would break this.
    explicit OpusStream(std::shared_ptr<const OpusPackets> packets)
        : _channels(packets ? packets->channels : 0), _packets(std::move(packets)) {}

    bool ReadAt(std::size_t offset, std::size_t n, char* out) override {
        if (!_decoding) _decoding.emplace(_packets);
        OpusDecoding& decoding = *_decoding;
        if (!decoding.ok() || _channels <= 0) return false;
        // Two bytes a sample: in stereo, byte 4000 is sample 2000 and so frame 1000.
        const auto frame = static_cast<int64_t>(offset / 2 / _channels);
        // Opus packets depend on those before them, so a later frame is reached by decoding
        // everything up to it and dropping the result, and an earlier one by starting over.
        if (frame < decoding.position()) decoding.Rewind();
        if (frame > decoding.position()) decoding.Read(nullptr, frame - decoding.position());
        const std::size_t samples = n / 2;
        // Filled with zeros first, so whatever part of the request lies past the clip's end plays
        // as silence and the call still succeeds.
        _buffer.assign(samples, 0);
        decoding.Read(_buffer.data(), static_cast<int64_t>(samples / _channels));
        for (std::size_t i = 0; i < samples; ++i) {
            const auto v = static_cast<uint16_t>(_buffer[i]);
            out[2 * i] = static_cast<char>(v & 0xFF);
            out[2 * i + 1] = static_cast<char>(v >> 8);
        }
        // An odd last byte is half a sample; it is set to 0 so that all n bytes are written.
        if (n % 2) out[n - 1] = 0;
        return true;
    }

  private:
    int _channels;
    std::shared_ptr<const OpusPackets> _packets;
    std::optional<OpusDecoding> _decoding;
    std::vector<int16_t> _buffer;
};

}  // namespace

// Each call makes a stream with its own decoder and position, so several can play the same packets
// independently.
std::shared_ptr<SampleStream> OpusSampleStream(std::shared_ptr<const OpusPackets> packets) {
    return std::make_shared<OpusStream>(std::move(packets));
}

}  // namespace pw
