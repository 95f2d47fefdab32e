// What a build makes of a small content directory: manifest text stays data, only what
// changed is remade, and the same recipe gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "content_fixture.h"
#include "wav.h"

namespace pw::content::testing {
namespace {

namespace fs = std::filesystem;

TEST(PackBuild, ManifestTextIsOnlyData) {
    ContentFixture fixture;
    const fs::path marker = fixture.root / "marker";
    // Quotes, $, backticks and spaces in both the path and the text.
    const std::string path = "learn_and_play/It's \"$HOME\" `id` & a cat";
    const std::string text =
        "Say $(touch " + marker.string() + ") `touch " + marker.string() + "`; ok";
    fixture.Write("voices.tsv", path + "\tgirl\t" + text + "\n");
    fixture.Write("scenes/Main Menu.json", "{\"name\": \"x\"}\n");
    ASSERT_TRUE(fixture.Build().Ok()) << fixture.FailureLine();
    EXPECT_TRUE(fs::exists(fixture.Pack(path + ".wav")));
    EXPECT_EQ(ReadBytes(fixture.Pack("scenes/Main Menu.json")), "{\"name\": \"x\"}\n");
    EXPECT_FALSE(fs::exists(marker));
}

TEST(PackBuild, OnlyWhatChangedIsRemade) {
    ContentFixture fixture;
    fixture.Write("voices.tsv", "v/one\tboy\tone\nv/two\tgirl\ttwo\n");
    fixture.Write("pictures.tsv", "p/cat\t\xF0\x9F\x90\xB1\np/word\tword:hat\n");
    fixture.Write("data/words.json", "[]\n");
    Result<BuildReport> first = fixture.Build();
    ASSERT_TRUE(first.Ok()) << first.Error().Line();
    EXPECT_EQ(first.Value().made, 6);  // four assets, a copy and the font
    const std::string one = ReadBytes(fixture.Pack("v/one.wav"));

    Result<BuildReport> again = fixture.Build();
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.Value().made, 0);
    EXPECT_EQ(again.Value().upToDate, 6);

    fixture.Write("voices.tsv", "v/one\tboy\tone\nv/two\tgirl\ttwo and three\n");
    Result<BuildReport> changed = fixture.Build();
    ASSERT_TRUE(changed.Ok());
    EXPECT_EQ(changed.Value().made, 1);
    EXPECT_EQ(ReadBytes(fixture.Pack("v/one.wav")), one);

    fs::remove(fixture.Pack("p/word.png"));
    fixture.Write("voices.tsv", "v/one\tboy\tone\n");
    Result<BuildReport> removed = fixture.Build();
    ASSERT_TRUE(removed.Ok());
    EXPECT_EQ(removed.Value().made, 1);  // the deleted picture
    EXPECT_EQ(removed.Value().removed, 1);
    EXPECT_FALSE(fs::exists(fixture.Pack("v/two.wav")));
    EXPECT_TRUE(fs::exists(fixture.Pack("p/word.png")));
    EXPECT_NE(ReadBytes(fixture.Pack("pack.json")).find("\"files\": 5"), std::string::npos);
}

TEST(PackBuild, AFreshBuildGivesTheSameBytes) {
    const auto build = [](ContentFixture& fixture) {
        fixture.Write("voices.tsv", "v/hello\tteacher\tHello, children!\n");
        fixture.Write("pictures.tsv", "p/dog\t\xF0\x9F\x90\xB6\n");
        fixture.Write("sounds.tsv", "s/night\tnight\t3\n");
        fixture.Write("songs/s.song",
                      "path\tsongs/s\ntempo\t100\nchords\tC G\nlength\t4\n0.5\tboy\tHi\n");
        EXPECT_TRUE(fixture.Build().Ok()) << fixture.FailureLine();
    };
    ContentFixture a, b;
    build(a);
    build(b);
    for (const char* file : {"v/hello.wav", "p/dog.png", "s/night.wav", "songs/s.wav"}) {
        SCOPED_TRACE(file);
        const std::string bytes = ReadBytes(a.Pack(file));
        EXPECT_GT(bytes.size(), 1000u);
        EXPECT_EQ(bytes, ReadBytes(b.Pack(file)));
    }
}

}  // namespace
}  // namespace pw::content::testing
