/*
 * Hands ReadWav whole WAV files held in strings and checks the clip or the problem text that comes
 * back. The bytes are put together by small helpers, so a table row can bend one header field and
 * leave the rest well formed. Good reads are compared through Floats(), whichever form the clip
 * keeps its samples in, and clips that keep 16-bit samples are also mixed beside a float twin. Bad
 * reads must give no clip and a problem containing the expected words.
 */
#include "platform/res/wav_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/audio/mixer.h"
#include "wav_bytes.h"

namespace pw {
namespace {

using namespace test;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct Good {
    const char* name;
    std::string bytes;
    int channels;
    std::vector<float> samples;
};

TEST(WavReader, ReadsPcmAndFloatInEveryLayout) {
    const WavFormat pcmMono;
    const WavFormat floatStereo{.tag = 3, .channels = 2, .bits = 32};
    const WavFormat extPcmStereo{.tag = 0xFFFE, .channels = 2, .bits = 16, .subTag = 1};
    const WavFormat extFloat{.tag = 0xFFFE, .bits = 32, .subTag = 3};
    const std::string pcm = Pcm16({0, 16384, -32768, 32767});
    // A 16-bit sample is divided by 32768: 16384 gives 0.5 and -32768 gives -1, while the largest,
    // 32767, stays just below 1.
    const std::vector<float> pcmValues = {0, 0.5f, -1, 32767 / 32768.0f};
    std::string lyingRiffSize = Wav(pcmMono, pcm);
    // Bytes 4 to 7 hold the RIFF size. With 0 there, the reader has to go by the real length of
    // the bytes it was given.
    lyingRiffSize.replace(4, 4, Le(0, 4));
    // Chunks may come in any order, so the row with data first cannot be decoded until the later
    // fmt chunk is found. Skipping an odd chunk means skipping its pad byte too, except at the
    // very end of the file, where a missing pad is accepted.
    const Good rows[] = {
        {"16-bit mono", Wav(pcmMono, pcm), 1, pcmValues},
        {"float stereo, clamped, NaN silenced",
         Wav(floatStereo, Float32({0.25f, -0.25f, 2, NaN})),
         2,
         {0.25f, -0.25f, 1, 0}},
        {"extensible 16-bit stereo", Wav(extPcmStereo, pcm), 2, pcmValues},
        {"extensible float", Wav(extFloat, Float32({0.5f, -0.5f})), 1, {0.5f, -0.5f}},
        {"data first, odd chunk padded, unknown chunks skipped",
         Riff(Chunk("LIST", "abc") + Chunk("data", pcm) + Chunk("fmt ", FmtBody(pcmMono)) +
              Chunk("cue ", "1234")),
         1, pcmValues},
        {"last odd chunk without its pad byte",
         Riff(Chunk("fmt ", FmtBody(pcmMono)) + Chunk("data", pcm) + "junk" + Le(1, 4) + "x"), 1,
         pcmValues},
        {"RIFF size left at 0 by a streaming writer", lyingRiffSize, 1, pcmValues},
        {"no samples at all", Wav(pcmMono, ""), 1, {}},
    };
    for (const Good& row : rows) {
        WavRead read = ReadWav(row.bytes, 48000);
        ASSERT_TRUE(read.clip) << row.name << ": " << read.problem;
        EXPECT_EQ(read.clip->channels, row.channels) << row.name;
        EXPECT_EQ(read.clip->sampleRate, 48000) << row.name;
        EXPECT_EQ(read.clip->Floats(), row.samples) << row.name;
    }
}

TEST(WavReader, ResamplesOtherRatesToTheOutputRate) {
    const std::string bytes = Wav({.rate = 24000}, Pcm16({0, 8192, 16384, 24576}));
    WavRead read = ReadWav(bytes, 48000);
    ASSERT_TRUE(read.clip) << read.problem;
    EXPECT_EQ(read.clip->sampleRate, 48000);
    // Doubling the rate turns 4 frames into 8, with output frame i taken at source position i / 2.
    // Frame 1 lies halfway between 0 and 0.25, hence 0.125. Frame 7 lies at 3.5, past the last
    // sample, so 0.75 is repeated.
    EXPECT_EQ(read.clip->Floats(),
              (std::vector<float>{0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.75f}));

    // An output rate of 0 keeps the file's own rate and its 4 frames.
    WavRead asIs = ReadWav(bytes, 0);
    ASSERT_TRUE(asIs.clip);
    EXPECT_EQ(asIs.clip->sampleRate, 24000);
    EXPECT_EQ(asIs.clip->frames(), 4);
}

// A 16-bit file at the output rate keeps its bytes (half the memory of floats, nothing
// decoded at load) and is heard exactly as the same samples held as floats: plain and
// stepped mixing, mono and stereo, mono and stereo output, across a loop's end.
TEST(WavReader, SixteenBitSamplesAtTheOutputRateStayAsTheFileHasThemAndMixTheSame) {
    std::string pcm;
    // The first two samples are the extremes of the 16-bit range; the others jump about it, for
    // example k = 2 gives 15838 - 32768 = -16930.
    for (int k = 0; k < 1000; ++k)
        pcm += Le(static_cast<uint16_t>(k == 0   ? -32768
                                        : k == 1 ? 32767
                                                 : (k * 7919) % 65536 - 32768),
                  2);
    // The same 1000 samples make 1000 mono frames or 500 stereo ones.
    for (int channels : {1, 2}) {
        std::string file = Wav({.channels = channels}, pcm);
        // Taken now because the string is moved into ReadWav on the next line and its size cannot
        // be relied on afterwards.
        const std::size_t fileSize = file.size();
        WavRead kept = ReadWav(std::move(file), 48000);
        ASSERT_TRUE(kept.clip) << kept.problem;
        EXPECT_TRUE(kept.clip->samples.empty());
        EXPECT_EQ(kept.clip->pcm16.size(), fileSize);  // the file itself, not a copy
        EXPECT_EQ(kept.clip->sampleCount(), 1000u);
        EXPECT_EQ(kept.clip->Sample(0), -1.0f);
        EXPECT_EQ(kept.clip->Sample(1), 32767 / 32768.0f);
        // The float twin: same channels and rate, but samples is filled while pcm16 and its count
        // are emptied, so that mixing it has to go through the floats.
        AudioClip floats = *kept.clip;
        floats.samples = kept.clip->Floats();
        floats.pcm16.clear();
        floats.pcm16Count = 0;
        auto keptRef = std::make_shared<const AudioClip>(*kept.clip);
        auto floatRef = std::make_shared<const AudioClip>(floats);
        for (int outChannels : {1, 2})
            for (int rate : {48000, 44100}) {
                Voice a, b;
                a.SetClip(keptRef);
                b.SetClip(floatRef);
                a.Play();
                b.Play();
                const MixInput ia{&a, 0.7f, Looping::On}, ib{&b, 0.7f, Looping::On};
                // Sized for stereo output; a mono render needs just the first 700 values, and the
                // rest stay 0 in both buffers.
                std::vector<float> outA(2 * 700), outB(2 * 700);
                // Three blocks make 2100 output frames. That passes the end of the mono clip twice
                // and of the stereo clip four times, at either rate; at 44100 each output frame
                // moves about 1.088 clip frames on, so positions fall between samples.
                for (int block = 0; block < 3; ++block) {
                    Mixer::Render({&ia, 1}, outA.data(), 700, outChannels, rate);
                    Mixer::Render({&ib, 1}, outB.data(), 700, outChannels, rate);
                    ASSERT_EQ(outA, outB) << channels << " channels into " << outChannels << " at "
                                          << rate << ", block " << block;
                }
            }
    }
    // Another rate, or float samples, are floats as before.
    EXPECT_FALSE(ReadWav(Wav({.rate = 24000}, pcm), 48000).clip->samples.empty());
    EXPECT_FALSE(
        ReadWav(Wav({.tag = 3, .bits = 32}, Float32({0.5f})), 48000).clip->samples.empty());
}

struct Bad {
    const char* name;
    std::string bytes;
    const char* problem;  // a part of the text that must be there
};

TEST(WavReader, RefusesWhatItCannotPlayAndHeadersThatLie) {
    const std::string pcm = Pcm16({1, 2, 3, 4});
    const std::string good = Wav({}, pcm);
    // Offsets and sizes can be worked out by hand. The sample rate sits at byte 24: 12 of RIFF
    // header, 8 of chunk header, then tag and channels at 2 each. Block align 7 contradicts one
    // 16-bit channel, which makes 2. Three 16-bit samples are 6 bytes, which is one and a half
    // stereo frames of 4.
    const Bad rows[] = {
        {"empty", "", "not a WAV file"},
        {"another format", "RIFF\x10\0\0\0AVI LIST", "not a WAV file"},
        {"no fmt", Riff(Chunk("data", pcm)), "no fmt chunk"},
        {"no data", Riff(Chunk("fmt ", FmtBody({}))), "no data chunk"},
        {"8-bit", Wav({.bits = 8}, "\x01\x02"), "8-bit PCM"},
        {"24-bit", Wav({.bits = 24}, "\x01\x02\x03"), "24-bit PCM"},
        {"64-bit float", Wav({.tag = 3, .bits = 64}, std::string(8, '\0')), "64-bit float"},
        {"compressed", Wav({.tag = 2}, pcm), "format tag 2"},
        {"three channels", Wav({.channels = 3}, Pcm16({1, 2, 3})), "3 channels"},
        {"rate 0", Wav({.rate = 0}, pcm), "at byte 24: sample rate 0"},
        {"absurd rate", Wav({.rate = 4000000000u}, pcm), "sample rate"},
        {"block align lies", Wav({.blockAlign = 7}, pcm), "block align 7"},
        {"short fmt", Riff(Chunk("fmt ", FmtBody({}).substr(0, 14)) + Chunk("data", pcm)),
         "fmt chunk of 14 bytes"},
        {"unknown extensible subformat", Wav({.tag = 0xFFFE, .subTag = 2}, pcm), "subformat 2"},
        {"data cut off", good.substr(0, good.size() - 3),
         "at byte 36: data chunk claims 8 bytes, 5 are left"},
        {"chunk size past the end", Riff(Chunk("fmt ", FmtBody({})) + "LIST" + Le(1000, 4) + "ab"),
         "LIST chunk claims 1000 bytes"},
        {"half a frame", Wav({.channels = 2}, Pcm16({1, 2, 3})),
         "data chunk of 6 bytes is not a whole number of 4-byte frames"},
    };
    for (const Bad& row : rows) {
        WavRead read = ReadWav(row.bytes, 48000);
        EXPECT_FALSE(read.clip) << row.name;
        // Looks for a part of the text, so the wording around it may change without breaking the
        // row.
        EXPECT_NE(read.problem.find(row.problem), std::string::npos)
            << row.name << ": got \"" << read.problem << "\"";
    }
}

}  // namespace
}  // namespace pw
