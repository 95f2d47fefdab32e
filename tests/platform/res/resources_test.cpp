/*
 * Runs the resource loaders against a real folder on disk. The fixture writes a small pack, puts a
 * headless backend over it and the loaders over that, and collects every log line, so a test can
 * tell a silent refusal from one that explains itself. Tests add or overwrite files in the pack
 * and load them by path without extension; the backend is called directly only where size caps
 * matter. The static loaders find their target through the runtime's services, which the fixture
 * fills in.
 */
#include "platform/res/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/audio/mixer.h"
#include "platform/core/runtime.h"
#include "platform/res/wav_reader.h"
#include "support/png_slice.h"
#include "wav_bytes.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// A 3 x 2 RGB picture.
const unsigned char PNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12,
    0x16, 0xf1, 0x4d, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x41, 0x0c, 0x70, 0x16, 0x00, 0x41, 0xd2, 0x05, 0xfb, 0x87, 0xf0, 0xb9,
    0x48, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The length is passed explicitly because the picture holds zero bytes, at which a plain C string
// would end.
std::string PngBytes() {
    return std::string(reinterpret_cast<const char*>(PNG), sizeof PNG);
}

// Replaces a file that is already there. The stream is a temporary that closes at the end of its
// statement, so the bytes are in the file before the next load reads it.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A pack in a scratch folder, with a secret next to it that a link inside points at.
class ResourcesTest : public ::testing::Test {
  protected:
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    ResourcesTest()
        : _dir(fs::temp_directory_path() /
               ("pw-res-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          pack(_dir / "pack") {
        // Clears what a run that died may have left under the same name; create_symlink below
        // throws if its link already exists.
        fs::remove_all(_dir);
        Write(pack / "voices/hello.wav", test::Wav({}, test::Pcm16({100, 200, 300})));
        // A valid clip, so that when link/secret is refused the reason can only be where the link
        // leads.
        Write(_dir / "secret.wav", test::Wav({}, test::Pcm16({1})));
        fs::create_directories(pack / "link");
        fs::create_symlink(_dir / "secret.wav", pack / "link/secret.wav");
        Write(pack / "link/plain.wav", test::Wav({}, test::Pcm16({2})));
        // Links that stay inside the pack are followed: a file, and a folder.
        fs::create_symlink(pack / "voices/hello.wav", pack / "link/hello.wav");
        fs::create_directory_symlink(pack / "voices", pack / "link/voices");
        // Built only now that the pack is on disk, and before `res`, which is made from it.
        backend.emplace(HeadlessBackend::Config{pack, _dir});
        res.emplace(*backend);
        rt.services().resources = &*res;
        rt.log().AddSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    ~ResourcesTest() override { fs::remove_all(_dir); }

    fs::path _dir;
    fs::path pack;
    Runtime rt;
    // Both are optional so that the constructor's body can build them after writing the pack.
    // Members go in reverse order, so `res` is destroyed before the backend it was made from.
    std::optional<HeadlessBackend> backend;
    std::optional<Resources> res;
    std::vector<std::string> logged;
};

TEST_F(ResourcesTest, LoadsEachKindByPathWithoutExtension) {
    ClipRef clip = res->LoadClip("voices/hello");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "voices/hello");
    EXPECT_EQ(clip->sampleRate, 48000);
    EXPECT_EQ(clip->frames(), 3);
    EXPECT_DOUBLE_EQ(clip->length(), 3.0 / 48000);

    Write(pack / "pictures/cat.png", PngBytes());
    PictureRef cat = res->LoadPicture("pictures/cat");
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->name, "pictures/cat");
    EXPECT_EQ(cat->width, 3);
    EXPECT_EQ(cat->height, 2);

    // The carriage return and the three-byte check mark must both come back unchanged: text is
    // checked, not converted.
    Write(pack / "texts/lines.txt", "Is it a cat?\r\nYes \xE2\x9C\x93\n");
    EXPECT_EQ(res->LoadText("texts/lines"), "Is it a cat?\r\nYes \xE2\x9C\x93\n");
    EXPECT_TRUE(logged.empty());
}

// No cache stands between the loader and the disk, and a clip already handed out keeps its own
// three frames when its file is replaced by one of five.
TEST_F(ResourcesTest, EveryLoadReadsThePackAgain) {
    ClipRef first = res->LoadClip("voices/hello");
    Write(pack / "voices/hello.wav", test::Wav({}, test::Pcm16({1, 2, 3, 4, 5})));
    ClipRef second = res->LoadClip("voices/hello");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->frames(), 3);
    EXPECT_EQ(second->frames(), 5);
}

TEST_F(ResourcesTest, MissingAndUnsafePathsGiveNothingSilently) {
    // Its folder seen once, a link beside it is still followed to where it leads.
    ASSERT_TRUE(res->LoadClip("link/plain"));
    // Several of these would reach the real hello.wav if the path were simply joined to the pack
    // folder, so they must be refused for their form: a leading slash, dot segments or a
    // backslash.
    for (const char* path :
         {"voices/nobody", "", "/voices/hello", "../pack/voices/hello", "voices/../voices/hello",
          "./voices/hello", "voices\\hello", "link/secret"}) {
        EXPECT_FALSE(res->LoadClip(path)) << path;
        EXPECT_FALSE(res->LoadPicture(path)) << path;
        EXPECT_FALSE(res->LoadText(path)) << path;
    }
    EXPECT_TRUE(logged.empty());
    // The same folder as link/secret: a link is judged by where it ends, not refused for being a
    // link.
    EXPECT_TRUE(res->LoadClip("link/hello"));
    EXPECT_TRUE(res->LoadClip("link/voices/hello"));
}

TEST_F(ResourcesTest, FileThatDoesNotDecodeGivesNothingAndOneLine) {
    const std::string good = test::Wav({}, test::Pcm16({1, 2, 3, 4}));
    std::string badCrc = PngBytes();
    // The signature takes 8 bytes, the chunk's length and type 8 more and the width 4, so byte 20
    // is the top byte of the height. The checksum follows the 13-byte header body at 8 + 8 + 13 =
    // 29, the position the message names.
    badCrc[20] = 9;  // the height, under a checksum that no longer holds
    // The RIFF header and fmt chunk take 12 + 24 = 36 bytes, where the data chunk starts. Its 8
    // bytes of samples begin at 44, and cutting 3 leaves the 5 in the message.
    Write(pack / "voices/cut.wav", good.substr(0, good.size() - 3));
    Write(pack / "pictures/gif.png", "GIF89a\x01\x00\x01\x00");
    Write(pack / "pictures/crc.png", badCrc);
    // E9 opens a three-byte UTF-8 sequence, but the file ends there.
    Write(pack / "texts/latin1.txt", "caf\xE9");

    EXPECT_FALSE(res->LoadClip("voices/cut"));
    EXPECT_FALSE(res->LoadPicture("pictures/gif"));
    EXPECT_FALSE(res->LoadPicture("pictures/crc"));
    EXPECT_FALSE(res->LoadText("texts/latin1"));
    // Comparing the whole list checks the order too, and that no load logs twice.
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "cannot load voices/cut.wav: at byte 36: data chunk claims 8 bytes, 5 "
                          "are left in the file",
                          "cannot load pictures/gif.png: not a PNG file (no PNG signature)",
                          "cannot load pictures/crc.png: at byte 29: IHDR checksum does not match",
                          "cannot load texts/latin1.txt: at byte 3: not UTF-8 text",
                      }));
}

// Nine-slice borders come from the chunk the content builder puts after IHDR; a broken
// chunk refuses the picture with one line, as a broken header does.
TEST_F(ResourcesTest, APicturesSliceBordersAreReadFromItsFile) {
    struct Case {
        const char* name;
        std::string bytes;
        PictureBorders slice;
        const char* problem;  // null: loads
    };
    // IHDR ends at 8 + 8 + 13 + 4 = 33, so the slice chunk's length is at 33, its type at 37, its
    // 8-byte body at 41 and its checksum at 49. These are the positions in the messages below.
    std::string badCrc = test::WithSlice(PngBytes(), 1, 0, 1, 1);
    // Changes the body after the checksum was made. In the cases below, first and third borders
    // share the width: 1 + 2 just fits in 3, while 2 + 2 does not.
    badCrc[41] ^= 1;
    const Case cases[] = {
        {"none", PngBytes(), {}, nullptr},
        {"all four", test::WithSlice(PngBytes(), 1, 0, 2, 1), {1, 0, 2, 1}, nullptr},
        {"wide",
         test::WithSlice(PngBytes(), 2, 0, 2, 0),
         {},
         "at byte 41: slice borders 2, 0, 2, 0 do not fit in 3 x 2"},
        {"crc", badCrc, {}, "at byte 49: slice chunk checksum does not match"},
        {"long",
         test::WithSlice(PngBytes(), 1, 1, 1, 1, 12),
         {},
         "at byte 33: the slice chunk is not 8 bytes"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison below means exactly one line for this picture.
        logged.clear();
        Write(pack / "pictures" / (std::string(c.name) + ".png"), c.bytes);
        PictureRef picture = res->LoadPicture(std::string("pictures/") + c.name);
        if (!c.problem) {
            ASSERT_TRUE(picture) << c.name;
            EXPECT_EQ(picture->width, 3) << c.name;
            EXPECT_EQ(picture->slice, c.slice) << c.name;
            EXPECT_TRUE(logged.empty()) << c.name;
        } else {
            EXPECT_FALSE(picture) << c.name;
            EXPECT_EQ(logged,
                      (std::vector<std::string>{"cannot load pictures/" + std::string(c.name) +
                                                ".png: " + c.problem}))
                << c.name;
        }
    }
}

// Each kind of pack file has a size cap far above the pack's own files: a larger one is
// never read whole (a sparse file stands for one larger than memory), with one line,
// while reading just its header still works.
TEST_F(ResourcesTest, AFileAboveItsKindsCapIsNotReadWholeAndSaysSo) {
    constexpr std::size_t MB = 1 << 20;
    const struct Row {
        const char* path;
        std::size_t cap;
    } rows[] = {
        {"texts/big.txt", 1 * MB},     {"scenes/big.json", 16 * MB}, {"models/big.mesh", 32 * MB},
        {"pictures/big.png", 32 * MB}, {"fonts/big.ttf", 32 * MB},   {"other/big.bin", 16 * MB},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const fs::path file = pack / row.path;
        Write(file, PngBytes());
        // Grows the file with zeros, so the PNG stays at its start and the size is exactly the
        // cap, which is still allowed.
        fs::resize_file(file, row.cap);
        auto whole = backend->ReadPackFile(row.path);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->size(), row.cap);
        // Frees up to 32 MB before the next read.
        whole.reset();
        fs::resize_file(file, row.cap + 1);
        logged.clear();
        EXPECT_FALSE(backend->ReadPackFile(row.path));
        // The start can still be read one byte above the cap, since only the bytes asked for
        // count.
        EXPECT_EQ(backend->ReadPackFileStart(row.path, PngBytes().size()), PngBytes());
        EXPECT_EQ(logged,
                  std::vector<std::string>{"Pack file " + std::string(row.path) +
                                           " is larger than " + std::to_string(row.cap / MB) +
                                           " MB, the most a file of its kind may be; "
                                           "it is not read."});
    }
    // Both files are still one byte above their caps. The picture loads all the same, while the
    // text, which is needed whole, is refused with the single line counted here.
    logged.clear();
    EXPECT_TRUE(res->LoadPicture("pictures/big"));
    EXPECT_FALSE(res->LoadText("texts/big"));
    EXPECT_EQ(logged.size(), 1u);
}

// A long 16-bit clip is read as it plays: loading reads its headers, and what is mixed
// is what the whole file decoded gives, window after window, looping; a stereo one the
// same; a file cut short while it plays goes silent rather than wrong.
TEST_F(ResourcesTest, ALongClipIsReadAsItPlaysAndSoundsAsTheWholeFile) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::string pcm;
        // Samples are 2 bytes, so the data is three frames longer than STREAMED_BYTES, just enough
        // for the clip to be streamed.
        const std::size_t samples = Resources::STREAMED_BYTES / 2 + 3 * channels;
        // Multiplying and keeping bits 16 to 31 scatters the values: sample 1 is 0x9E37 and sample
        // 2 is 0x3C6E. Neighbours differ widely, so a window read from the wrong place cannot pass
        // for the right one.
        for (std::size_t k = 0; k < samples; ++k)
            pcm += test::Le(static_cast<uint16_t>(k * 2654435761u >> 16), 2);
        // The LIST chunk after the samples makes the data end before the file does; a stream that
        // ran on to the end of the file would play it as sound.
        const std::string bytes =
            test::Riff(test::Chunk("fmt ", test::FmtBody({.channels = channels})) +
                       test::Chunk("data", pcm) + test::Chunk("LIST", "end"));
        Write(pack / "music/long.wav", bytes);
        ClipRef streamed = res->LoadClip("music/long");
        ASSERT_TRUE(streamed);
        EXPECT_TRUE(streamed->pcm16Stream);
        EXPECT_TRUE(streamed->pcm16.empty());
        EXPECT_EQ(streamed->channels, channels);
        EXPECT_EQ(streamed->sampleCount(), samples);
        WavRead whole = ReadWav(bytes, 48000);
        ASSERT_TRUE(whole.clip);
        // The reference clip holds all its samples in memory, so voice `b` never touches the file.
        auto wholeRef = std::make_shared<const AudioClip>(std::move(*whole.clip));
        EXPECT_EQ(streamed->Floats(), wholeRef->Floats());

        Voice a, b;
        a.SetClip(streamed);
        b.SetClip(wholeRef);
        a.Play();
        b.Play();
        // Each input points at its voice, which carries the play position from one block to the
        // next; volume and looping are the same for both, leaving the source of the samples as the
        // only difference.
        const MixInput ia{&a, 0.8f, Looping::On}, ib{&b, 0.8f, Looping::On};
        std::vector<float> outA(2 * 4096), outB(2 * 4096);
        // Past a window's end and the clip's, and back round.
        for (int block = 0; block < 140; ++block) {
            Mixer::Render({&ia, 1}, outA.data(), 4096, 2, 48000);
            Mixer::Render({&ib, 1}, outB.data(), 4096, 2, 48000);
            // Exact equality, since both go through the same mixing; stopping at the first
            // difference names the block where they part.
            ASSERT_EQ(outA, outB) << "block " << block;
        }
        // Cuts the file under the voice that is playing it. Samples read earlier may still sound
        // for a while, so twenty blocks are mixed and only the last, which overwrote the others,
        // must be silent.
        Write(pack / "music/long.wav", bytes.substr(0, 4096));
        for (int block = 0; block < 20; ++block)
            Mixer::Render({&ia, 1}, outA.data(), 4096, 2, 48000);
        EXPECT_TRUE(std::all_of(outA.begin(), outA.end(), [](float v) { return v == 0; }));
    }
    // A short clip is read whole, and a long one whose headers lie is refused as before.
    EXPECT_FALSE(res->LoadClip("voices/hello")->pcm16Stream);
    // The data is exactly STREAMED_BYTES long, then loses its last sample, so the header claims 2
    // bytes more than are there. A long file must have this checked when it loads, before any of
    // it plays.
    std::string lying = test::Wav({}, std::string(Resources::STREAMED_BYTES, '\0'));
    lying.resize(lying.size() - 2);
    Write(pack / "music/lying.wav", lying);
    EXPECT_FALSE(res->LoadClip("music/lying"));
    // Only the last line is looked at, because earlier steps of this test may have logged too.
    EXPECT_NE(logged.back().find("cannot load music/lying.wav: at byte 36: data chunk claims"),
              std::string::npos)
        << logged.back();
}

TEST_F(ResourcesTest, TextMustBeWellFormedUtf8) {
    struct Row {
        std::string bytes;
        bool ok;
    };
    const Row rows[] = {
        {"h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x98\x80", true},
        {"\xEF\xBB\xBFwith a byte order mark", true},
        {"\xC0\x80", false},          // overlong NUL
        {"\xE0\x80\xAF", false},      // overlong slash
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xE2\x82", false},          // cut short
        {"\x80", false},              // a lone continuation byte
    };
    for (const Row& row : rows) {
        // Each row overwrites the same file, which works because every load reads the disk again.
        // Only acceptance is compared, so the byte order mark row does not say whether the mark
        // stays in the text.
        Write(pack / "t.txt", row.bytes);
        EXPECT_EQ(res->LoadText("t").has_value(), row.ok) << row.bytes;
    }
}

TEST_F(ResourcesTest, FacadesUseTheCurrentRuntimesResources) {
    EXPECT_TRUE(Resources::Clip("voices/hello"));
    Write(pack / "p.png", PngBytes());
    EXPECT_TRUE(Resources::PictureAt("p"));
    // With no resources in the services the static loaders give nothing, though both files are
    // still in the pack and loaded a moment ago.
    rt.services().resources = nullptr;
    EXPECT_FALSE(Resources::Clip("voices/hello"));
    EXPECT_FALSE(Resources::PictureAt("p"));
    EXPECT_FALSE(Resources::Text("t"));
}

}  // namespace
}  // namespace pw
