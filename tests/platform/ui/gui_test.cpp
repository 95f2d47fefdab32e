#include "platform/ui/gui.h"

#include <gtest/gtest.h>

#include "platform/ui/rich_text_label.h"
#include "ui_fixture.h"

namespace pw {
namespace {

using test::DT;
using test::UiFixture;

// Draws two textures in its GUI pass while `draw` is set, the fade's way.
class Painter final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Painter";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Painter>(*this); }
    // The near texture is drawn first and the far one second, so the order in the list must come
    // from the depth and not from the order of the calls. The null texture gives an item with an
    // empty picture name, which tells the two apart.
    void OnGUI() override {
        if (!draw) return;
        Gui::SetColor({0, 0, 0, alpha});
        Gui::SetDepth(-1000);
        Gui::DrawTexture({0, 0, 1280, 720}, black);
        Gui::SetDepth(5);
        Gui::DrawTexture({10, 20, 30, 40}, nullptr);
    }
    bool draw = true;
    float alpha = 0.5f;
    PictureRef black = std::make_shared<Picture>(Picture{"ui/black", 4, 4});
};

TEST(Gui, TexturesDrawOverTheCanvasesLowestDepthOnTopAndLastOneFrame) {
    UiFixture f;
    UiFixture::AddImage(f.canvas, "Panel", {0, 0, 100, 100});
    auto* painter = f.canvas->AddComponent<Painter>();
    f.rt.Frame(DT);

    DrawList list = f.ui.BuildDrawList();
    // One canvas image and the two GUI textures.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, DrawItem::Kind::Image);
    EXPECT_EQ(list[1].kind, DrawItem::Kind::Texture);
    EXPECT_EQ(list[1].picture, "");                    // depth 5 first...
    // The rectangle {10, 20, 30, 40} has its bottom edge at y = 20 + 40 = 60.
    EXPECT_EQ(list[1].corners[0], (Vector2{10, 60}));  // bottom left, y down
    EXPECT_EQ(list[2].picture, "ui/black");            // ... depth -1000 on top
    EXPECT_EQ(list[2].color, (Color{0, 0, 0, 0.5f}));

    painter->alpha = 0.25f;
    f.rt.Frame(DT);
    list = f.ui.BuildDrawList();
    ASSERT_EQ(list.size(), 3u);  // the next pass replaces the last one's draws
    EXPECT_EQ(list[2].color.a, 0.25f);

    painter->draw = false;
    f.rt.Frame(DT);
    // A pass that draws nothing clears the earlier textures too, leaving the panel image.
    EXPECT_EQ(f.ui.BuildDrawList().size(), 1u);
}

TEST(DrawList, ImagesComeInHierarchyOrderWithTheirPictures) {
    UiFixture f;
    Image* back = UiFixture::AddImage(f.canvas, "Back", {0, 0, 100, 100});
    back->color = {1, 0, 0, 0.75f};
    back->sprite = std::make_shared<Picture>(Picture{"ui/panel", 8, 8});
    Image* front = UiFixture::AddImage(back->gameObject(), "Front", {0, 0, 50, 50});
    front->sprite = back->sprite;
    // The override wins over the sprite while it is set; clearing it below brings the shared
    // "ui/panel" back. "Hidden" is disabled, so it adds no item.
    front->overrideSprite = std::make_shared<Picture>(Picture{"ui/star", 8, 8});
    UiFixture::AddImage(f.canvas, "Hidden", {0, 0, 10, 10})->SetEnabled(false);

    DrawList list = f.ui.BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].picture, "ui/panel");
    EXPECT_EQ(list[0].color, back->color);
    EXPECT_EQ(list[0].corners[2], (Vector2{100, 0}));  // top right
    EXPECT_EQ(list[1].picture, "ui/star");
    front->overrideSprite = nullptr;
    EXPECT_EQ(f.ui.BuildDrawList()[1].picture, "ui/panel");
}

// A picture with nine-slice borders keeps them at its own size in reference pixels; a box
// too small for two of them shrinks all four alike. Kept to fit, a picture is not sliced.
TEST(DrawList, ANineSlicedPictureCarriesWhereItsBordersFall) {
    struct Case {
        const char* name;
        Rect box;
        bool preserveAspect;
        PictureBorders borders;
        DrawSlice slice;
    };
    const Case cases[] = {
        {"long bubble",
         {0, 0, 400, 100},
         false,
         {40, 20, 40, 20},
         {{0.25f, 0.125f, 0.25f, 0.125f}, {0.1f, 0.2f, 0.1f, 0.2f}}},
        {"too small",
         {0, 0, 40, 100},
         false,
         {40, 20, 40, 20},
         {{0.25f, 0.125f, 0.25f, 0.125f}, {0.5f, 0.1f, 0.5f, 0.1f}}},
        {"uneven",
         {0, 0, 320, 320},
         false,
         {16, 0, 0, 32},
         {{0.1f, 0, 0, 0.2f}, {0.05f, 0, 0, 0.1f}}},
        {"kept to fit", {0, 0, 400, 100}, true, {40, 20, 40, 20}, {}},
        {"no borders", {0, 0, 400, 100}, false, {}, {}},
        {"no size", {0, 0, 0, 100}, false, {40, 20, 40, 20}, {}},
    };
    for (const Case& c : cases) {
        UiFixture f;
        Image* image = UiFixture::AddImage(f.canvas, "Bubble", c.box);
        image->sprite = std::make_shared<Picture>(Picture{"ui/panel", 160, 160, c.borders});
        image->preserveAspect = c.preserveAspect;
        DrawList list = f.ui.BuildDrawList();
        ASSERT_EQ(list.size(), 1u) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(list[0].slice.picture[i], c.slice.picture[i]) << c.name << " " << i;
            EXPECT_FLOAT_EQ(list[0].slice.quad[i], c.slice.quad[i]) << c.name << " " << i;
        }
    }
    // A scale above the element changes the quad, not where in it the borders fall.
    UiFixture f;
    Image* image = UiFixture::AddImage(f.canvas, "Bubble", {0, 0, 400, 100});
    image->sprite = std::make_shared<Picture>(Picture{"ui/panel", 160, 160, {40, 20, 40, 20}});
    const DrawSlice own = f.ui.BuildDrawList()[0].slice;
    image->gameObject()->transform().localScale = {2, 2, 1};
    EXPECT_EQ(f.ui.BuildDrawList()[0].slice, own);
}

// A list built into last frame's (as the desktop backend builds it) is the list a
// fresh build gives, whatever the old items held.
TEST(DrawList, BuiltIntoTheLastFramesListItIsTheFreshList) {
    UiFixture f;
    Image* image = UiFixture::AddImage(f.canvas, "Picture", {0, 0, 100, 100});
    image->sprite = std::make_shared<Picture>(Picture{"ui/a-rather-long-picture-name", 8, 8});
    GameObject* text = UiFixture::AddElement(f.canvas, "Text", {0, 200, 600, 100});
    auto* label = text->AddComponent<RichTextLabel>();
    label->text = "many letters here";
    auto* painter = f.canvas->AddComponent<Painter>();
    f.rt.Frame(DT);
    DrawList reused;
    f.ui.BuildDrawList(reused);
    ASSERT_EQ(reused.size(), 4u);

    // Items lose their picture and shrink; the GUI draws go.
    label->text = "ab";
    image->sprite = nullptr;
    image->preserveAspect = true;
    painter->draw = false;
    f.rt.Frame(DT);
    f.ui.BuildDrawList(reused);
    EXPECT_EQ(reused, f.ui.BuildDrawList());

    // Items change kind in their places; the GUI draws come back.
    image->gameObject()->SetParent(text);
    image->sprite = std::make_shared<Picture>(Picture{"ui/b", 8, 8});
    painter->draw = true;
    f.rt.Frame(DT);
    f.ui.BuildDrawList(reused);
    EXPECT_EQ(reused, f.ui.BuildDrawList());
}

// What an item draws is its look; the element it came from is not part of it.
TEST(DrawList, ItemsFromTwoElementsThatDrawTheSameHaveOneLook) {
    UiFixture f;
    UiFixture::AddImage(f.canvas, "First", {0, 0, 100, 100});
    Image* second = UiFixture::AddImage(f.canvas, "Second", {0, 0, 100, 100});
    DrawList list = f.ui.BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0], list[1]);
    EXPECT_EQ(static_cast<const DrawLook&>(list[0]), static_cast<const DrawLook&>(list[1]));

    second->preserveAspect = true;
    list = f.ui.BuildDrawList();
    EXPECT_NE(static_cast<const DrawLook&>(list[0]), static_cast<const DrawLook&>(list[1]));
}

}  // namespace
}  // namespace pw
