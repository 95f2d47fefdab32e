// The pack that `make` built: the assets other screens rely on exist, and every file is
// in the one format the app reads without converting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>

#include "content_fixture.h"
#include "loudness.h"
#include "manifest.h"
#include "vector_art.h"
#include "voice.h"
#include "wav.h"

namespace pw::content::testing {
namespace {

namespace fs = std::filesystem;

// Checks the finished pack in PackDir, partly against the content folder it was made from. Clip
// loads sounds by their pack path for the tests that measure length, silence and joins; the
// manifests and scene trees in ContentDir tell other tests which clips, pictures and art files to
// look at. Nothing is built here, so the pack must be made first, and an outdated one is judged as
// it stands.
const fs::path PackDir = PELLIWINK_TEST_CONTENT_DIR;
const fs::path ContentDir = fs::path(PELLIWINK_SOURCE_DIR) / "content";

// Takes a path without its extension, as the manifests write it. A file that cannot be read fails
// the test but still gives back an empty buffer, so a loop goes on to its remaining clips; a
// caller that indexes samples must check the length first.
AudioBuffer Clip(const std::string& path) {
    Result<AudioBuffer> read = ReadWav(PackDir / (path + ".wav"));
    EXPECT_TRUE(read.Ok()) << path;
    return read.Ok() ? read.Value() : AudioBuffer{};
}

TEST(BuiltPack, HasTheStockAssets) {
    struct Stock {
        const char* path;
        double minSeconds;
    };
    const Stock clips[] = {
        {"sounds/click", 0.01},
        {"sounds/correct", 0.2},
        {"sounds/wrong", 0.2},
        {"sounds/found", 0.2},
        {"sounds/night", 10},
        {"music/background", 30},
        {"listen_and_practise/unit1/lesson1/abc_song", 72},
        {"listen_and_practise/unit4/lesson6/song", 102},
        {"listen_and_practise/unit6/lesson6/give_me_some_bananas", 66},
        {"listen_and_practise/unit7/lesson6/action_song", 62},
    };
    for (const Stock& stock : clips) {
        SCOPED_TRACE(stock.path);
        const AudioBuffer clip = Clip(stock.path);
        EXPECT_GE(clip.Seconds(), stock.minSeconds);
        EXPECT_LT(FirstSound(clip, 0.05f), clip.Frames()) << "silent";
    }
    for (const char* picture :
         {"button",    "button_round", "panel",    "dimmer", "star",     "star_empty", "trophy",
          "speaker",   "home",         "back",     "next",   "previous", "repeat",     "music_on",
          "music_off", "close",        "settings", "info",   "fade",     "white"})
        EXPECT_TRUE(fs::exists(PackDir / "ui" / (std::string(picture) + ".png"))) << picture;
}

TEST(BuiltPack, EveryFileIsInThePacksFormat) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(PackDir)) {
        // pack.json is left out because its own "files" number is compared with this count further
        // down. Other kinds of file, such as fonts, are counted though neither branch below
        // examines them.
        if (!entry.is_regular_file() || entry.path().filename() == "pack.json") continue;
        ++files;
        const std::string relative = entry.path().lexically_relative(PackDir).generic_string();
        SCOPED_TRACE(relative);
        if (entry.path().extension() == ".wav") {
            Result<AudioBuffer> clip = ReadWav(entry.path());
            ASSERT_TRUE(clip.Ok()) << clip.Error().Line();  // 16-bit PCM, or it would not read
            EXPECT_EQ(clip.Value().rate, 48000);
            const int channels = clip.Value().channels;
            EXPECT_TRUE(channels == 1 || (channels == 2 && relative.starts_with("music/")));
            EXPECT_GT(clip.Value().Frames(), 0u);
        } else if (entry.path().extension() == ".png") {
            const std::string bytes = ReadBytes(entry.path());
            ASSERT_GE(bytes.size(), 26u);
            // Going through uint8_t keeps bytes from 0x80 up from turning negative where char is
            // signed. The bytes 00 00 01 00 give 256.
            const auto be32 = [&](size_t at) {
                return uint32_t(uint8_t(bytes[at])) << 24 | uint8_t(bytes[at + 1]) << 16 |
                       uint8_t(bytes[at + 2]) << 8 | uint8_t(bytes[at + 3]);
            };
            // A PNG opens with an 8-byte signature and a 4-byte chunk length, so the first chunk's
            // type is at 12, followed by the width at 16 and the height at 20.
            EXPECT_EQ(bytes.substr(12, 4), "IHDR");
            // Square: 256, twice the size a line says it is shown at, or 8 for a fill.
            EXPECT_EQ(be32(16), be32(20));
            // A line with size:96 gives 192 pixels. The sizes a line may ask for, 16 to 1024,
            // double to the limits 32 and 2048.
            EXPECT_TRUE(be32(16) == 256u || be32(16) == 8u ||
                        (be32(16) % 2 == 0 && be32(16) >= 32u && be32(16) <= 2048u))
                << be32(16);
            EXPECT_EQ(int(bytes[24]), 8);  // bits a channel
            EXPECT_EQ(int(bytes[25]), 6);  // RGBA
        }
    }
    const nlohmann::json pack = nlohmann::json::parse(ReadBytes(PackDir / "pack.json"));
    EXPECT_EQ(pack["name"], "pelliwink");
    EXPECT_EQ(pack["files"], files);
    const std::string font = pack["fonts"]["literacy"];
    EXPECT_EQ(font, "fonts/Andika-Regular.ttf");
    EXPECT_GT(fs::file_size(PackDir / font), 100000u);
}

// A loop's last sample runs into its first: the step between them is no bigger than the
// steps around it.
TEST(BuiltPack, LoopsHaveNoClick) {
    for (const char* path :
         {"music/background", "sounds/night", "listen_and_practise/unit4/lesson6/song"}) {
        SCOPED_TRACE(path);
        const AudioBuffer clip = Clip(path);
        // Stops on a missing or short clip, which would put the indexing below out of range or
        // make the windows at the two ends overlap.
        ASSERT_GT(clip.Frames(), 48000u);
        const std::vector<float>& s = clip.samples;
        double around = 0;
        const size_t window = 4800;
        // Adds the steps between neighbours at both ends: i = 1 takes s[1] - s[0] and the last
        // sample minus the one before it. The step across the join is not among them, so a click
        // cannot raise its own limit.
        for (size_t i = 1; i < window; ++i)
            around += std::fabs(s[i] - s[i - 1]) + std::fabs(s[s.size() - i] - s[s.size() - i - 1]);
        around /= 2.0 * (window - 1);
        // With a mean step of 0.01 the join may jump by about 0.04. The added 1/32768 is one step
        // of a 16-bit sample, which lets nearly silent ends pass.
        EXPECT_LE(std::fabs(s.front() - s.back()), 4 * around + 1.0 / 32768);
    }
}

// Every clip is heard at one loudness: it starts after a short silence (the tap that
// starts a step is not the voice's first sound), fades in and out, has no offset, and
// sits at -16 LUFS with its true peak under -1 dBTP.
TEST(BuiltPack, VoiceClipsAreOneLoudnessAfterALeadIn) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(ContentDir / "voices.tsv");
    ASSERT_TRUE(lines.Ok()) << lines.Error().Line();
    const size_t leadIn = static_cast<size_t>(LeadInSeconds * SampleRate);
    for (const ManifestLine& line : lines.Value()) {
        SCOPED_TRACE(line.Where());
        const AudioBuffer clip = Clip(line.fields[0]);
        ASSERT_GT(clip.Frames(), leadIn);
        EXPECT_EQ(*std::max_element(clip.samples.begin(), clip.samples.begin() + leadIn,
                                    [](float a, float b) { return std::fabs(a) < std::fabs(b); }),
                  0.0f);
        EXPECT_LE(FirstSound(clip, SoundThreshold), leadIn + SampleRate / 20);
        EXPECT_LT(std::fabs(clip.samples.back()), 1e-3);
        EXPECT_LT(clip.Seconds(), 10.0);
        EXPECT_NEAR(IntegratedLoudness(clip), SpeechLoudness, 1.0);
        EXPECT_LE(TruePeak(clip), SpeechPeak + 0.05);
        const double mean =
            std::accumulate(clip.samples.begin(), clip.samples.end(), 0.0) / clip.Frames();
        EXPECT_LT(std::fabs(mean), 1e-3);
    }
}

// Songs are about as loud as speech, no effect stands out over it, and the music stays
// well under it.
TEST(BuiltPack, SongsEffectsAndMusicAreSetAgainstSpeech) {
    struct Case {
        const char* path;
        double low, high;  // LU from speech
    };
    const Case cases[] = {
        {"listen_and_practise/unit1/lesson1/abc_song", -2, 2},
        {"listen_and_practise/unit7/lesson6/action_song", -2, 2},
        {"sounds/correct", -6, 2},
        {"sounds/wrong", -6, 2},
        {"sounds/click", -10, 2},
        {"music/background", -30, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const AudioBuffer clip = Clip(c.path);
        const double level = IntegratedLoudness(clip) - SpeechLoudness;
        EXPECT_GE(level, c.low);
        EXPECT_LE(level, c.high);
        EXPECT_LE(TruePeak(clip), SpeechPeak + 0.05);
    }
}

// Every picture a scene or template shows in a box of fixed size has at least twice
// that many pixels, so it is never enlarged on screens up to 2560 x 1440. Drawings
// (buttons, panels, fills) are plain shapes and scale cleanly, so they are left out.
TEST(BuiltPack, PicturesHaveTwiceThePixelsOfTheBoxesTheyAreShownIn) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(ContentDir / "pictures.tsv");
    ASSERT_TRUE(lines.Ok());
    // Holds output paths, the same form a scene's sprite field uses, so visit can look a sprite up
    // directly.
    std::set<std::string> drawings;
    for (const ManifestLine& line : lines.Value())
        if (line.fields[1].starts_with("draw:")) drawings.insert(line.fields[0]);

    int checked = 0;
    // A std::function, because the lambda calls itself by name for the children. A failed ASSERT
    // inside returns from the current object only: its children are skipped and the walk goes on
    // with the siblings.
    const std::function<void(const nlohmann::json&, const std::string&)> visit =
        [&](const nlohmann::json& object, const std::string& file) {
            const nlohmann::json* rect = nullptr;
            std::string sprite;
            static const nlohmann::json none = nlohmann::json::object();
            static const nlohmann::json nothing = nlohmann::json::array();
            // By reference: rect points into the components after the loop.
            const auto list = [&](const char* key) -> const nlohmann::json& {
                return object.contains(key) ? object[key] : nothing;
            };
            for (const nlohmann::json& component : list("components")) {
                const nlohmann::json& fields =
                    component.contains("fields") ? component["fields"] : none;
                if (component.value("type", "") == "RectTransform")
                    rect = &fields;
                else if (component.value("type", "") == "Image" && fields.contains("sprite") &&
                         fields["sprite"].is_string())
                    sprite = fields["sprite"];
            }
            // With equal anchors sizeDelta is the size of the box itself; with different ones the
            // size depends on the parent and cannot be judged here. Two missing anchors both
            // become null and count as equal.
            if (rect && !sprite.empty() && !drawings.count(sprite) &&
                rect->value("anchorMin", nlohmann::json()) ==
                    rect->value("anchorMax", nlohmann::json())) {
                const nlohmann::json size = rect->value("sizeDelta", nlohmann::json::array({0, 0}));
                // The longer side decides: a 120 x 90 box needs 240 pixels, so a 256 picture
                // passes, while a 130 x 90 box needs 260 and the same picture fails.
                const double shown = std::max(size[0].get<double>(), size[1].get<double>());
                const std::string bytes = ReadBytes(PackDir / (sprite + ".png"));
                ASSERT_GE(bytes.size(), 24u) << file << ": " << sprite;
                const uint32_t side = uint32_t(uint8_t(bytes[16])) << 24 |
                                      uint8_t(bytes[17]) << 16 | uint8_t(bytes[18]) << 8 |
                                      uint8_t(bytes[19]);
                EXPECT_GE(side, 2 * shown)
                    << file << ": " << object.value("name", "") << " shows " << sprite << " at "
                    << shown << "; give its line size:" << shown;
                ++checked;
            }
            for (const nlohmann::json& child : list("children"))
                visit(child, file);
        };
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::directory_iterator(ContentDir / folder)) {
            const nlohmann::json tree = nlohmann::json::parse(ReadBytes(entry.path()));
            const std::string file = entry.path().filename().string();
            // A file may hold one tree under "root" or a list under "objects"; whichever is absent
            // adds nothing.
            if (tree.contains("root")) visit(tree["root"], file);
            for (const nlohmann::json& root : tree.value("objects", nlohmann::json::array()))
                visit(root, file);
        }
    // Guards against a walk that matches nothing, for example after a field is renamed, and so
    // passes without comparing pictures.
    EXPECT_GT(checked, 50);
}

// The set's folder holds the files the manifest uses and no others, so what the
// repository carries is what the pack shows (and what CREDITS.md describes).
TEST(BuiltPack, EverySetFileIsUsed) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(ContentDir / "pictures.tsv");
    ASSERT_TRUE(lines.Ok());
    std::set<std::string> used;
    for (const ManifestLine& line : lines.Value()) {
        const std::string& picture = line.fields[1];
        const size_t colon = picture.find(':');
        if (colon == std::string::npos) continue;
        const ArtSet* set = FindArtSet(picture.substr(0, colon));
        if (!set) continue;
        // One line may join several pictures with '+': fluent:a+b adds a.svg and then b.svg from
        // the set's folder. At the last name plus is npos, and substr then takes the rest of the
        // text.
        for (size_t start = colon + 1;;) {
            const size_t plus = picture.find('+', start);
            used.insert(std::string(set->folder) + "/" + picture.substr(start, plus - start) +
                        ".svg");
            if (plus == std::string::npos) break;
            start = plus + 1;
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(ContentDir / "art"))
        if (entry.path().extension() == ".svg") {
            const std::string file = entry.path().lexically_relative(ContentDir).generic_string();
            EXPECT_TRUE(used.count(file)) << file << " is named by no line of pictures.tsv";
        }
}

}  // namespace
}  // namespace pw::content::testing
