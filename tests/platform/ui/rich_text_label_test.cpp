#include "platform/ui/rich_text_label.h"

#include <gtest/gtest.h>

#include "platform/space/camera.h"
#include "ui_fixture.h"

namespace pw {
namespace {

using test::DT;
using test::UiFixture;

// At font size 20 the fixed glyph box is 10 wide and 24 tall, and a label keeps 6 clear
// at its left and right and 2 at its top and bottom: a label at the screen rectangle
// (100, 100, 200, 100) holds 18 glyphs a line, glyph k of the first line spanning
// x = 106 + 10k ... 116 + 10k and y = 102 ... 126.
RichTextLabel* AddLabel(GameObject* parent, std::string text) {
    auto* label =
        UiFixture::AddElement(parent, "Label", {100, 100, 200, 100})->AddComponent<RichTextLabel>();
    label->fontSize = 20;
    label->text = std::move(text);
    return label;
}

std::vector<std::pair<int, int>> Words(const TextLayout& layout) {
    std::vector<std::pair<int, int>> out;
    for (const auto& w : layout.words)
        out.emplace_back(w.firstGlyph, w.lastGlyph);
    return out;
}

TEST(RichTextLabel, FindsTheLinkUnderAScreenPointOnTheFixedGlyphBox) {
    UiFixture f;
    // "Visit our site or " fills the 18 glyph places, so "none" wraps.
    RichTextLabel* label = AddLabel(
        f.canvas,
        "Visit <link=\"https://a.example\">our site</link> or <link=\"\">none</link> today");
    const TextLayout& layout = label->textInfo();
    ASSERT_EQ(layout.links.size(), 2u);
    EXPECT_EQ(layout.links[0].id, "https://a.example");
    EXPECT_EQ(layout.links[0].firstGlyph, 6);
    EXPECT_EQ(layout.links[0].glyphCount, 8);
    EXPECT_EQ(layout.lineCount, 2);

    struct Probe {
        Vector2 at;
        int link;
    };
    const Probe probes[] = {
        {{111, 110}, -1},  // "V"
        {{171, 110}, 0},   // "o" of "our"
        {{241, 125}, 0},   // "e" of "site", near the line's bottom
        {{251, 110}, -1},  // the space after the link
        {{111, 135}, 1},   // "n" of "none" on the second line
        {{111, 155}, -1},  // below the text
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.at.x << "," << p.at.y);
        EXPECT_EQ(label->FindIntersectingLink(p.at, nullptr), p.link);
    }
}

TEST(RichTextLabel, MapsThePointerThroughTheCanvasCamera) {
    UiFixture f;
    // A camera drawing into the right half of the screen squeezes the canvas sideways.
    auto* camera = f.canvas->AddComponent<Camera>();
    camera->viewportPosition = {0.5f, 0};
    camera->viewportSize = {0.5f, 1};
    auto* canvas = f.canvas->GetComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    RichTextLabel* label = AddLabel(f.canvas, "Visit <link=\"x\">our site</link>");
    // Canvas x 171 lands at 640 + 171 / 2 on the screen.
    EXPECT_EQ(label->FindIntersectingLink({640 + 85.5f, 110}, camera), 0);
    EXPECT_EQ(label->FindIntersectingLink({171, 110}, camera), -1);
    EXPECT_EQ(label->FindIntersectingLink({640 + 85.5f, 110}, nullptr), -1);
}

TEST(RichTextLabel, SplitsItsLayoutIntoWordsOfSeenGlyphs) {
    UiFixture f;
    RichTextLabel* label =
        AddLabel(f.canvas, "I <b>can</b> <color=#FF0000>sing</color><br>A B  C <3");
    const TextLayout& layout = label->textInfo();
    // Glyphs: "I can sing" (0-9), then "A B  C <3" (10-18): tags are no glyphs, "<3"
    // is no tag and shows as written.
    ASSERT_EQ(layout.glyphs.size(), 19u);
    EXPECT_EQ(layout.glyphs[17].character, U'<');
    EXPECT_EQ(Words(layout), (std::vector<std::pair<int, int>>{
                                 {0, 0}, {2, 4}, {6, 9}, {10, 10}, {12, 12}, {15, 15}, {17, 18}}));
    EXPECT_EQ(layout.glyphs[6].colors[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(layout.glyphs[2].colors[0], (Color{1, 1, 1, 1}));
    EXPECT_EQ(layout.glyphs[10].line, 1);
}

TEST(Label, AlignsAndWrapsLinesInItsRectangle) {
    UiFixture f;
    auto* label =
        UiFixture::AddElement(f.canvas, "Label", {100, 100, 200, 100})->AddComponent<Label>();
    label->fontSize = 20;
    label->text = "<b>ab</b>";  // a plain label shows markup as written
    label->alignment = Alignment::MiddleRight;
    const TextLayout& layout = label->textInfo();
    ASSERT_EQ(layout.glyphs.size(), 9u);
    // One line of 90 against the right padding (local x 194), centred in the height 100.
    EXPECT_FLOAT_EQ(layout.glyphs[0].box.x, 104);
    EXPECT_FLOAT_EQ(layout.glyphs[0].box.yMax(), -38);

    label->text = "aaaaaaaaaaaaaaaaaaaaaaaaa bb";  // a word wider than the line stays whole
    EXPECT_EQ(label->textInfo().lineCount, 2);
    label->enableWordWrapping = false;
    EXPECT_EQ(label->textInfo().lineCount, 1);
}

// A text keeps clear of its label's edges and shrinks until it fits inside them; a word
// too long even at half the size stops shrinking there and says it does not fit.
TEST(Label, ShrinksTextToFitInsideItsPaddedRectangle) {
    struct Case {
        const char* name;
        const char* text;
        bool wrap;
        bool shrinks;
        bool fits;
    };
    const Case cases[] = {
        {"short", "Hello.", true, false, true},
        {"exactly the 18 places", "aaaaaaaaaaaaaaaaaa", true, false, true},
        {"lines past the height",
         "Touch your friend's nose. Clap your hands. No, I am not. I am green!", true, true, true},
        {"one line too wide, not wrapped", "I'm Tun Tun. What's your name?", false, true, true},
        {"a word too long at half the size", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", true, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f;
        auto* label =
            UiFixture::AddElement(f.canvas, "Label", {100, 100, 200, 100})->AddComponent<Label>();
        label->fontSize = 20;
        label->enableWordWrapping = c.wrap;
        label->text = c.text;
        const TextLayout& layout = label->textInfo();
        EXPECT_EQ(layout.fontSize < 20, c.shrinks);
        EXPECT_GE(layout.fontSize, 20 * MIN_FIT_SCALE);
        EXPECT_EQ(layout.fits, c.fits);
        if (!c.fits) continue;
        // Local space: the rectangle is 0 ... 200 by -100 ... 0, less 6 and 2 of padding;
        // top aligned, each line's box starts at its letters' top.
        for (const GlyphInfo& g : layout.glyphs) {
            if (!g.visible) continue;
            EXPECT_GE(g.box.x, 6 - 1e-3f);
            EXPECT_LE(g.box.xMax(), 194 + 1e-3f);
            EXPECT_GE(g.box.yMax() - layout.fontSize, -98 - 1e-3f);  // the letters' em
            EXPECT_LE(g.box.yMax(), -2 + 1e-3f);
        }
    }
}

TEST(Label, AnUnsizedLabelIsNotShrunk) {
    UiFixture f;
    auto* label = UiFixture::AddElement(f.canvas, "Label", {100, 100, 0, 0})->AddComponent<Label>();
    label->fontSize = 20;
    label->text = "A line that could never fit";
    EXPECT_EQ(label->textInfo().fontSize, 20);
}

std::vector<Color> DrawnCornerColors(UiFixture& f) {
    std::vector<Color> out;
    for (const auto& item : f.ui.BuildDrawList())
        for (const auto& g : item.glyphs)
            out.push_back(g.colors[3]);
    return out;
}

TEST(RichTextLabel, EditedVertexColoursShowOnlyOncePushed) {
    UiFixture f;
    RichTextLabel* label = AddLabel(f.canvas, "ab cd");
    const Color white{1, 1, 1, 1}, green{0, 1, 0, 1};
    TextLayout& layout = label->textInfo();
    const WordInfo word = layout.words[1];
    for (int k = word.firstGlyph; k <= word.lastGlyph; ++k)
        layout.glyphs[k].colors.fill(green);
    EXPECT_EQ(DrawnCornerColors(f), (std::vector<Color>{white, white, white, white}));

    label->UpdateVertexData();
    EXPECT_EQ(DrawnCornerColors(f), (std::vector<Color>{white, white, green, green}));
    // The face colour is separate and leaves the vertex colours alone.
    label->faceColor = {0, 0, 1, 1};
    EXPECT_EQ(DrawnCornerColors(f), (std::vector<Color>{white, white, green, green}));

    // A new text is a new layout, with the label's colour everywhere again.
    label->text = "ab ce";
    EXPECT_EQ(DrawnCornerColors(f), (std::vector<Color>{white, white, white, white}));
}

}  // namespace
}  // namespace pw
