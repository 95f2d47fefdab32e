// What a build makes of a small content directory: manifest text stays data, only what
// changed is remade, and the same recipe gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "content_fixture.h"
#include "image.h"
#include "wav.h"

namespace pw::content::testing {
namespace {

namespace fs = std::filesystem;

// A square of one colour that fills the document, with a gradient and a blur so the
// renderer's filters are used.
std::string Square(const std::string& colour) {
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'>"
           "<defs><filter id='f'><feGaussianBlur stdDeviation='0.2'/></filter></defs>"
           "<rect width='32' height='32' fill='" +
           colour + "' filter='url(#f)'/></svg>";
}

Colour PixelOf(const fs::path& png, int x, int y) {
    Result<Image> image = ReadPng(png);
    if (!image.Ok()) return {0, 0, 0, -1};
    return image.Value().At(x, y);
}

TEST(PackBuild, ManifestTextIsOnlyData) {
    ContentFixture fixture;
    const fs::path marker = fixture.root / "marker";
    // Quotes, $, backticks and spaces in both the path and the text, and a text that
    // reads like flite's options.
    const std::string path = "learn_and_play/It's \"$HOME\" `id` & a cat";
    const std::string text =
        "Say $(touch " + marker.string() + ") `touch " + marker.string() + "`; ok";
    fixture.Write("voices.tsv", path + "\tgirl\t" + text + "\n" + path + " 2\twoman\t" + text +
                                    "\n" + path + " 3\tteacher\t-o " + marker.string() + "\n");
    fixture.Write("scenes/Main Menu.json", "{\"name\": \"x\"}\n");
    ASSERT_TRUE(fixture.Build().Ok()) << fixture.FailureLine();
    for (const char* suffix : {"", " 2", " 3"})
        EXPECT_TRUE(fs::exists(fixture.Pack(path + suffix + ".wav"))) << suffix;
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

TEST(PackBuild, SetPicturesAreDrawnAtTwiceTheSizeTheyAreShownAt) {
    ContentFixture fixture;
    fixture.Write("art/fluentui-emoji/square.svg", Square("#ff0000"));
    fixture.Write("art/fluentui-emoji/LICENSE", "the set's licence\n");
    fixture.Write("art/fluentui-emoji/blue.svg", Square("#0000ff"));
    fixture.Write("pictures.tsv",
                  "p/big\tfluent:square\tbare size:100\np/card\tfluent:square\t#00ff00\n"
                  "p/two\tfluent:square+blue\tbare\n"
                  "p/six\tfluent:blue+blue+blue+square+square+square\tbare\n");
    ASSERT_TRUE(fixture.Build().Ok()) << fixture.FailureLine();

    Result<Image> big = ReadPng(fixture.Pack("p/big.png"));
    ASSERT_TRUE(big.Ok());
    EXPECT_EQ(big.Value().Width(), 200);
    EXPECT_EQ(big.Value().Height(), 200);
    const Colour centre = big.Value().At(100, 100);
    EXPECT_GT(centre.r, 0.99f);
    EXPECT_LT(centre.g, 0.01f);
    EXPECT_GT(centre.a, 0.99f);
    EXPECT_EQ(big.Value().At(2, 2).a, 0);  // bare: no card around the art

    // Without a size: 256 x 256 on a card of the line's colour.
    Result<Image> card = ReadPng(fixture.Pack("p/card.png"));
    ASSERT_TRUE(card.Ok());
    EXPECT_EQ(card.Value().Width(), 256);
    EXPECT_GT(card.Value().At(128, 126).r, 0.99f);
    EXPECT_GT(card.Value().At(128, 24).g, 0.99f);
    // Two side by side, each half the box wide.
    EXPECT_GT(PixelOf(fixture.Pack("p/two.png"), 70, 128).r, 0.99f);
    EXPECT_GT(PixelOf(fixture.Pack("p/two.png"), 186, 128).b, 0.99f);
    EXPECT_EQ(PixelOf(fixture.Pack("p/two.png"), 128, 40).a, 0);
    // More than four go in rows: six as three above three.
    EXPECT_GT(PixelOf(fixture.Pack("p/six.png"), 128, 80).b, 0.99f);
    EXPECT_GT(PixelOf(fixture.Pack("p/six.png"), 128, 176).r, 0.99f);
    EXPECT_EQ(PixelOf(fixture.Pack("p/six.png"), 128, 10).a, 0);
    // The set's folder is a source: the pack holds only the pictures drawn from it.
    EXPECT_FALSE(fs::exists(fixture.Pack("art")));

    fixture.Write("art/fluentui-emoji/square.svg", Square("#0000ff"));
    Result<BuildReport> changed = fixture.Build();
    ASSERT_TRUE(changed.Ok());
    EXPECT_EQ(changed.Value().made, 4);
    EXPECT_GT(PixelOf(fixture.Pack("p/big.png"), 100, 100).b, 0.99f);
}

// A tint keeps the art's light and shade in the new hue: a dark and a light half of one
// grey drawing become a deep and a pale red, and what was clear stays clear.
TEST(PackBuild, ATintRecoloursTheArtAndKeepsItsShading) {
    ContentFixture fixture;
    fixture.Write("art/own/halves.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'>"
                  "<rect width='16' height='32' fill='#202020'/>"
                  "<rect x='16' width='16' height='16' fill='#e0e0e0'/></svg>");
    fixture.Write("pictures.tsv", "p/red\town:halves\tbare tint:#ff0000\n");
    ASSERT_TRUE(fixture.Build().Ok()) << fixture.FailureLine();
    const Colour dark = PixelOf(fixture.Pack("p/red.png"), 60, 128);
    const Colour light = PixelOf(fixture.Pack("p/red.png"), 196, 60);
    EXPECT_GT(dark.r, 2 * dark.g);
    EXPECT_GT(light.r, 0.9f);
    EXPECT_GT(light.g, dark.g);  // lighter, still red
    EXPECT_GT(light.r, light.g);
    EXPECT_LT(dark.r, light.r);
    EXPECT_EQ(PixelOf(fixture.Pack("p/red.png"), 196, 196).a, 0);
}

// The art's own references to other files or addresses are never followed, even where
// the file exists beside it.
TEST(PackBuild, ASetPictureReadsNoOtherFile) {
    ContentFixture fixture;
    Image red(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            red.Blend(x, y, {1, 0, 0, 1}, 1);
    const fs::path redPng = fixture.Content("art/fluentui-emoji/red.png");
    ASSERT_FALSE(WritePng(redPng, red));
    fixture.Write("art/fluentui-emoji/other.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg'><rect id='r' width='32' height='32' "
                  "fill='red'/></svg>");
    fixture.Write(
        "art/fluentui-emoji/refs.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "viewBox='0 0 32 32'><style>@import url(other.css);</style>"
        "<image href='red.png' width='32' height='16'/>"
        "<image xlink:href='file://" +
            redPng.string() +
            "' y='16' width='32' height='16'/>"
            "<use href='other.svg#r'/><use href='http://127.0.0.1:9/x.svg#r'/>"
            "<rect width='1' height='1' fill='#00ff00'/></svg>");
    fixture.Write("pictures.tsv", "p/refs\tfluent:refs\tbare size:32\n");
    ASSERT_TRUE(fixture.Build().Ok()) << fixture.FailureLine();

    Result<Image> refs = ReadPng(fixture.Pack("p/refs.png"));
    ASSERT_TRUE(refs.Ok());
    int red_pixels = 0, drawn = 0;
    for (int y = 0; y < refs.Value().Height(); ++y)
        for (int x = 0; x < refs.Value().Width(); ++x) {
            const Colour c = refs.Value().At(x, y);
            if (c.a > 0) ++drawn;
            if (c.a > 0 && c.r > 0.5f) ++red_pixels;
        }
    EXPECT_GT(drawn, 0);  // the document's own square
    EXPECT_EQ(red_pixels, 0);
}

// Also when a clip is spoken in another batch: b's synthesizers speak more lines.
TEST(PackBuild, AFreshBuildGivesTheSameBytes) {
    const auto build = [](ContentFixture& fixture, const std::string& more) {
        fixture.Write("voices.tsv",
                      more + "v/hello\tteacher\tHello, children!\nv/hi\twoman\tHi, Tom!\n");
        fixture.Write("pictures.tsv",
                      "p/dog\t\xF0\x9F\x90\xB6\np/square\tfluent:square\tsize:64\n");
        fixture.Write("art/fluentui-emoji/square.svg", Square("#3366cc"));
        fixture.Write("sounds.tsv", "s/night\tnight\t3\n");
        fixture.Write("songs/s.song",
                      "path\tsongs/s\ntempo\t100\nchords\tC G\nlength\t4\n0.5\tboy\tHi\n"
                      "1.5\tgirl\tHello\tE4 G4:2\n");
        EXPECT_TRUE(fixture.Build().Ok()) << fixture.FailureLine();
    };
    ContentFixture a, b;
    b.options.jobs = 1;  // one batch a voice
    build(a, "");
    build(b, "v/a\tteacher\tGood morning!\nv/b\twoman\tGood night!\n");
    for (const char* file :
         {"v/hello.wav", "v/hi.wav", "p/dog.png", "p/square.png", "s/night.wav", "songs/s.wav"}) {
        SCOPED_TRACE(file);
        const std::string bytes = ReadBytes(a.Pack(file));
        EXPECT_GT(bytes.size(), 1000u);
        EXPECT_EQ(bytes, ReadBytes(b.Pack(file)));
    }
}

}  // namespace
}  // namespace pw::content::testing
