/*
 * Holds the Opus reader to streams encoded in memory. A known tone is encoded and its decode
 * compared with it for length and error; the windowed stream is then compared byte for byte with
 * such a whole decode, so the second check leans on the first. Broken files are put together page
 * by page and must give no clip, with a problem that starts with a byte position.
 */
#include "platform/res/opus_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "opus_bytes.h"

namespace pw {
namespace {

using test::EncodeOpus;
using test::OggPage;
using test::Tone;

// The largest difference between what was encoded and what came back, skipping the
// first millisecond (the codec fades in).
float WorstError(const AudioClip& clip, const std::vector<float>& original) {
    float worst = 0;
    // One millisecond is 48 frames, so 48 samples are skipped in mono and 96 in stereo.
    for (std::size_t i = 48 * clip.channels; i < original.size(); ++i)
        worst = std::max(worst, std::fabs(clip.Sample(i) - original[i]));
    return worst;
}

TEST(OpusReader, DecodesToTheExactLengthEncodedWithinTheCodecsError) {
    for (int channels : {1, 2}) {
        // 0.51 s: not a whole number of packets, so the last page's granule trims it.
        const test::OpusFile f = EncodeOpus(channels, 24480, Tone);
        OpusRead read = ReadOpus(f.bytes);
        ASSERT_TRUE(read.clip) << read.problem;
        EXPECT_EQ(read.clip->channels, channels);
        EXPECT_EQ(read.clip->sampleRate, 48000);
        EXPECT_EQ(read.clip->frames(), 24480);
        EXPECT_LT(WorstError(*read.clip, f.samples), 0.05f) << channels;
    }
}

TEST(OpusReader, AStreamReadInWindowsGivesTheSamplesOfTheWholeDecode) {
    const test::OpusFile f = EncodeOpus(2, 48000, Tone, 7);
    OpusRead whole = ReadOpus(f.bytes);
    ASSERT_TRUE(whole.clip);
    OpusParse parsed = ParseOggOpus(f.bytes);
    ASSERT_TRUE(parsed.packets) << parsed.problem;
    // One stream serves all the reads below, so whatever position one read leaves behind must not
    // spoil the next.
    auto stream = OpusSampleStream(parsed.packets);
    const std::string& expected = whole.clip->pcm16;
    // On from where the last read ended, back to the start (a loop), far ahead (a jump).
    for (std::size_t at : {0u, 4000u, 8000u, 0u, 150000u, 4000u, 191000u}) {
        // 48000 stereo frames of 16 bits are 192000 bytes, so the read at 191000 is cut to the
        // 1000 that are left.
        const std::size_t n = std::min<std::size_t>(4000, expected.size() - at);
        std::string got(n, '\0');
        ASSERT_TRUE(stream->ReadAt(at, n, got.data()));
        EXPECT_EQ(got, expected.substr(at, n)) << "from byte " << at;
    }
}

TEST(OpusReader, RefusesBrokenFilesSayingWhere) {
    const test::OpusFile f = EncodeOpus(1, 4800, Tone, 2);
    const std::string head = OggPage({test::OpusHead(1, 312)}, 0, 0, 2);
    const std::string tags = OggPage({std::string("OpusTags") + test::OggLe(0, 8)}, 0, 1);
    std::string badCrc = f.bytes;
    // Flips one bit inside the last page after its checksum was taken.
    badCrc[badCrc.size() - 10] ^= 0x40;
    // Sequence 3 straight after the tags page, which is 1, leaves 2 out.
    std::string gap = head + tags + OggPage({f.packets[0]}, 960, 3, 4);
    // The last two cases end at 312 frames of pre-skip plus the length they claim. 1272 is 312 +
    // 960, which fits its one packet, so only the packet itself is at fault; 312 + 4800 needs more
    // than the one packet of 960 behind it.
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"not Ogg", "RIFF0000WAVEfmt ", "byte 0: no Ogg page here"},
        {"empty", "", "byte 0: an empty file"},
        {"cut short", f.bytes.substr(0, f.bytes.size() - 5), "a page cut short"},
        {"checksum", badCrc, "checksum is wrong"},
        {"three channels", OggPage({test::OpusHead(3, 312)}, 0, 0, 2) + tags, "3 channels"},
        {"not Opus", OggPage({"Vorbis-ish header data"}, 0, 0, 2), "not an Opus stream"},
        {"no tags", head + OggPage({f.packets[0]}, 960, 1, 4), "no OpusTags"},
        {"page missing", gap, "a page missing before this"},
        {"bad packet", head + tags + OggPage({std::string("\x03\x00", 2)}, 1272, 2, 4),
         "does not decode"},
        {"too short", head + tags + OggPage({f.packets[0]}, 312 + 4800, 2, 4),
         "frames before the length it gives"},
    };
    for (const Case& c : cases) {
        OpusRead read = ReadOpus(c.bytes);
        EXPECT_FALSE(read.clip) << c.name;
        EXPECT_NE(read.problem.find(c.problem), std::string::npos)
            << c.name << ": " << read.problem;
        // A search backwards from position 0 can match only at the very start.
        EXPECT_EQ(read.problem.rfind("byte ", 0), 0u) << c.name << ": " << read.problem;
    }
}

}  // namespace
}  // namespace pw
