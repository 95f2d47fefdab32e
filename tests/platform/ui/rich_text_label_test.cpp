#include "platform/ui/rich_text_label.h"

#include <gtest/gtest.h>

#include "platform/space/camera.h"
#include "ui_fixture.h"

namespace pw {
namespace {

using test::DT;
using test::UiFixture;

// At font size 20 the fixed glyph box is 10 wide and 24 tall: a label at the screen
// rectangle (100, 100, 200, 100) holds 20 glyphs a line, glyph k of the first line
// spanning x = 100 + 10k ... 110 + 10k and y = 100 ... 124.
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
    // "Visit our site or " fills 18 of the 20 glyph places, so "none" wraps.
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
        {{105, 110}, -1},  // "V"
        {{165, 110}, 0},   // "o" of "our"
        {{235, 123}, 0},   // "e" of "site", near the line's bottom
        {{245, 110}, -1},  // the space after the link
        {{120, 130}, 1},   // "n" of "none" on the second line
        {{120, 150}, -1},  // below the text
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
    // Canvas x 165 lands at 640 + 165 / 2 on the screen.
    EXPECT_EQ(label->FindIntersectingLink({640 + 82.5f, 110}, camera), 0);
    EXPECT_EQ(label->FindIntersectingLink({165, 110}, camera), -1);
    EXPECT_EQ(label->FindIntersectingLink({640 + 82.5f, 110}, nullptr), -1);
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
    // One line of 90 against the right edge (local x 200), centred in the height 100.
    EXPECT_FLOAT_EQ(layout.glyphs[0].box.x, 110);
    EXPECT_FLOAT_EQ(layout.glyphs[0].box.yMax(), -38);

    label->text = "aaaaaaaaaaaaaaaaaaaaaaaaa bb";  // a word wider than the line stays whole
    EXPECT_EQ(label->textInfo().lineCount, 2);
    label->enableWordWrapping = false;
    EXPECT_EQ(label->textInfo().lineCount, 1);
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
