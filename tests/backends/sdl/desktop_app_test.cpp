// The app on the real desktop backend, with SDL's dummy video (the software renderer)
// and disk audio drivers: what it draws, what it plays, and how it fails.
#include "desktop_app.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "backends/sdl/log_console_view.h"
#include "platform/ar/image_target.h"
#include "platform/audio/audio_source.h"
#include "platform/space/camera.h"
#include "platform/space/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "sdl_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;
using test::PixelAt;
using test::TempPack;

std::unique_ptr<GameObject> Element(const std::string& name, Rect screen) {
    auto o = std::make_unique<GameObject>(name);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = {0, 1};
    r->pivot = {0, 1};
    r->anchoredPosition = {screen.x, -screen.y};
    r->sizeDelta = {screen.width, screen.height};
    return o;
}

PictureRef Pic(const std::string& name) {
    return std::make_shared<Picture>(Picture{name, 8, 8});
}

// A canvas with a picture, a plain rectangle and a label.
std::vector<std::unique_ptr<GameObject>> FixtureScene() {
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto picture = Element("Picture", {100, 100, 200, 200});
    picture->AddComponent<Image>()->sprite = Pic("pictures/red");
    canvas->AddChild(std::move(picture));
    auto plain = Element("Plain", {400, 100, 100, 100});
    plain->AddComponent<Image>()->color = {0, 0, 1, 1};
    canvas->AddChild(std::move(plain));
    auto missing = Element("Missing", {600, 100, 100, 100});
    missing->AddComponent<Image>()->sprite = Pic("pictures/nowhere");
    canvas->AddChild(std::move(missing));
    auto text = Element("Text", {100, 400, 800, 200});
    auto* label = text->AddComponent<RichTextLabel>();
    label->text = "Hello <color=#00FF00>green</color>";
    label->fontSize = 96;
    canvas->AddChild(std::move(text));
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::move(canvas));
    return roots;
}

struct Desktop {
    std::unique_ptr<DesktopApp> app;
    std::vector<std::string> log;

    explicit Desktop(const TempPack& pack, int width = 1280, int height = 720) {
        AppOptions options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.content = pack.root;
        options.prefs = pack.root / "prefs";
        options.seed = 1;
        auto opened = DesktopApp::Open(options, LinkHandling::ReportOnly);
        EXPECT_TRUE(opened) << opened.Error().Line();
        if (!opened) return;
        app = std::move(opened.Value());
        app->runtime().log().AddSink([this](std::string_view l) { log.emplace_back(l); });
        app->runtime().RegisterScene("Fixture", FixtureScene);
        app->runtime().RegisterScene("Empty",
                                     [] { return std::vector<std::unique_ptr<GameObject>>{}; });
        app->runtime().LoadSceneNow("Fixture");
        // Frames follow a driven clock, not the machine's: the same frames however busy.
        app->backend().DriveClock(1.0 / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->RunFrame();
    }
    RgbaPixels Screenshot(const std::string& name) {
        // Named for this process: other test runs on the machine share the folder.
        const fs::path file =
            fs::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".png");
        auto saved = app->backend().SaveScreenshot(file);
        EXPECT_TRUE(saved) << saved.Error().Line();
        RgbaPixels p = test::ReadPng(file);
        fs::remove(file);
        return p;
    }
    int CountLines(std::string_view part) const {
        int n = 0;
        for (const auto& l : log)
            n += l.find(part) != std::string::npos;
        return n;
    }
};

int CountPixels(const RgbaPixels& p, Rect area, auto predicate) {
    int n = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x)
            n += predicate(PixelAt(p, x, y));
    return n;
}

TEST(DesktopApp, DrawsPicturesRectanglesAndTextWhereTheUiLaysThemOut) {
    TempPack pack("draw");
    pack.AddPicture("pictures/red", 255, 0, 0);
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    d.Frames(2);
    RgbaPixels shot = d.Screenshot("pw-sdl-draw");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_EQ(PixelAt(shot, 200, 200), 0xFF0000u);  // the picture, scaled up smoothly
    EXPECT_EQ(PixelAt(shot, 450, 150), 0x0000FFu);  // the plain rectangle
    EXPECT_EQ(PixelAt(shot, 650, 150), 0x000000u);  // a missing picture is nothing
    EXPECT_EQ(PixelAt(shot, 50, 50), 0x000000u);
    // Text: white glyphs, and the green word in its own colour, inside the label only.
    auto white = [](uint32_t c) { return c == 0xFFFFFFu; };
    auto green = [](uint32_t c) { return c == 0x00FF00u; };
    EXPECT_GT(CountPixels(shot, {100, 400, 800, 200}, white), 500);
    EXPECT_GT(CountPixels(shot, {100, 400, 800, 200}, green), 500);
    EXPECT_EQ(CountPixels(shot, {100, 620, 800, 100}, white), 0);
    // The missing picture said so once, however many frames drew it.
    EXPECT_EQ(d.CountLines("pictures/nowhere.png"), 1);
}

// A stretched background and a square in the top right corner, as the scenes anchor them.
std::vector<std::unique_ptr<GameObject>> EdgeScene() {
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto background = std::make_unique<GameObject>("Background");
    auto* b = background->AddComponent<RectTransform>();
    b->anchorMin = {0, 0};
    b->anchorMax = {1, 1};
    b->sizeDelta = {0, 0};
    background->AddComponent<Image>()->color = {0, 1, 0, 1};
    canvas->AddChild(std::move(background));
    auto corner = std::make_unique<GameObject>("Corner");
    auto* c = corner->AddComponent<RectTransform>();
    c->anchorMin = c->anchorMax = c->pivot = {1, 1};
    c->sizeDelta = {100, 100};
    corner->AddComponent<Image>()->color = {0, 0, 1, 1};
    canvas->AddChild(std::move(corner));
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::move(canvas));
    return roots;
}

TEST(DesktopApp, WindowsOfOtherShapesAreFilledToTheirEdges) {
    TempPack pack("shapes");
    // 4:3 and 64:27 are filled; 3:1 is wider than 12:5 and keeps bars at the sides.
    struct Case {
        int w, h;
        float scale, bar;
    };
    for (const Case c : {Case{1024, 768, 0.8f, 0}, Case{1280, 540, 0.75f, 0},
                         Case{1500, 500, 500 / 720.0f, (1500 - 1728 * 500 / 720.0f) / 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Desktop d(pack, c.w, c.h);
        ASSERT_TRUE(d.app);
        d.app->runtime().RegisterScene("Edges", EdgeScene);
        d.app->runtime().LoadSceneNow("Edges");
        d.Frames(2);
        RgbaPixels shot = d.Screenshot("pw-sdl-shapes");
        ASSERT_EQ(shot.width, c.w);
        ASSERT_EQ(shot.height, c.h);
        const int bar = static_cast<int>(c.bar);
        // The background reaches every edge (inside the bars, if any) ...
        EXPECT_EQ(PixelAt(shot, bar + 1, 1), 0x00FF00u);
        EXPECT_EQ(PixelAt(shot, bar + 1, c.h - 2), 0x00FF00u);
        EXPECT_EQ(PixelAt(shot, c.w / 2, c.h - 2), 0x00FF00u);
        // ... and the corner's square is in the window's top right corner, at the scale.
        const int side = static_cast<int>(100 * c.scale);
        EXPECT_EQ(PixelAt(shot, c.w - bar - 2, 1), 0x0000FFu);
        EXPECT_EQ(PixelAt(shot, c.w - bar - side + 2, side - 2), 0x0000FFu);
        EXPECT_EQ(PixelAt(shot, c.w - bar - side - 3, side + 3), 0x00FF00u);
        if (bar > 0) {
            EXPECT_EQ(PixelAt(shot, bar / 2, c.h / 2), 0x000000u);
        }
    }
}

TEST(DesktopApp, TurnedScaledAndFadedImagesDrawAsTheirTransformsSay) {
    TempPack pack("transform");
    pack.AddPicture("pictures/red", 255, 0, 0);
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    auto* canvas = d.app->runtime().FindObject("/Canvas");
    ASSERT_TRUE(canvas);
    // Centred pivots, so scale and rotation keep each element's centre in place.
    auto centred = [&](const std::string& name, Vector2 centre) {
        auto o = Element(name, {centre.x - 100, centre.y - 100, 200, 200});
        auto* r = o->GetComponent<RectTransform>();
        r->pivot = {0.5f, 0.5f};
        r->anchoredPosition = {centre.x, -centre.y};
        auto* image = o->AddComponent<Image>();
        image->sprite = Pic("pictures/red");
        return canvas->AddChild(std::move(o));
    };
    GameObject* turned = centred("Turned", {1000, 200});
    turned->transform().localRotation = Quaternion::AngleAxis(45, {0, 0, 1});
    GameObject* halved = centred("Halved", {1000, 500});
    halved->transform().localScale = {0.5f, 0.5f, 1};
    GameObject* faded = centred("Faded", {700, 500});
    faded->GetComponent<Image>()->color = {1, 1, 1, 0.5f};
    d.Frames(2);
    RgbaPixels shot = d.Screenshot("pw-sdl-transform");
    EXPECT_EQ(PixelAt(shot, 1000, 200), 0xFF0000u);
    EXPECT_EQ(PixelAt(shot, 910, 110), 0x000000u);  // a corner turned away
    EXPECT_EQ(PixelAt(shot, 1000, 70), 0xFF0000u);  // ... and a tip turned in
    EXPECT_EQ(PixelAt(shot, 1000, 500), 0xFF0000u);
    EXPECT_EQ(PixelAt(shot, 1000, 430), 0x000000u);  // half the size
    const uint32_t half = PixelAt(shot, 700, 500);
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);
    EXPECT_EQ(half & 0xFFFF, 0u);
}

TEST(DesktopApp, DecodesEachPictureOnceAndFreesItWithItsScene) {
    TempPack pack("textures");
    pack.AddPicture("pictures/red", 255, 0, 0);
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    d.Frames(5);
    EXPECT_EQ(d.app->backend().picturesDecoded(), 1);
    d.app->runtime().LoadScene("Empty");
    d.Frames(2);
    EXPECT_EQ(d.app->backend().picturesHeld(), 0u);
}

// Memory follows what is shown: a picture out of sight goes (after a second's worth of
// sweeps, also while the screen is at rest), one still shown stays however long nothing
// is drawn.
TEST(DesktopApp, APictureOutOfSightIsFreedAndOneShownAtRestIsKept) {
    TempPack pack("sweep");
    pack.AddPicture("pictures/red", 255, 0, 0);
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    d.Frames(5);
    const std::size_t held = d.app->backend().picturesHeld();
    d.Frames(1000);
    EXPECT_EQ(d.app->backend().picturesHeld(), held);
    EXPECT_EQ(d.app->backend().picturesDecoded(), 1);
    GameObject* picture = d.app->runtime().FindObject("/Canvas/Picture");
    picture->SetActive(false);
    d.Frames(30);
    EXPECT_EQ(d.app->backend().picturesHeld(), held) << "kept a while, should it come back";
    d.Frames(1000);
    EXPECT_EQ(d.app->backend().picturesHeld(), held - 1);
    picture->SetActive(true);
    d.Frames(2);
    EXPECT_EQ(d.app->backend().picturesDecoded(), 2);
    EXPECT_EQ(d.app->backend().picturesHeld(), held);
}

// A large picture drawn small is kept at a size halved, no smaller than it is drawn, and
// looks the same; drawn larger later, it is decoded again at the size it needs.
TEST(DesktopApp, APictureIsDecodedAtTheSizeItIsDrawn) {
    TempPack pack("drawn-size");
    pack.AddPicture("pictures/red", 0, 0, 0);  // its folder; overwritten below
    RgbaPixels big{512, 512, std::vector<uint8_t>(512 * 512 * 4)};
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            uint8_t* p = big.bytes.data() + (y * 512 + x) * 4;
            p[0] = x < 256 ? 255 : 0;  // left red, right blue
            p[2] = x < 256 ? 0 : 255;
            p[3] = 255;
        }
    ASSERT_TRUE(PngCodec::Write(big, pack.File("pictures/red.png")));
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    d.Frames(3);  // drawn 200 x 200 at (100, 100): kept at 256
    EXPECT_EQ(d.app->backend().picturesDecoded(), 1);
    RgbaPixels shot = d.Screenshot("pw-sdl-drawn-size");
    EXPECT_EQ(PixelAt(shot, 110, 200), 0xFF0000u);
    EXPECT_EQ(PixelAt(shot, 195, 200), 0xFF0000u);
    EXPECT_EQ(PixelAt(shot, 205, 200), 0x0000FFu);
    EXPECT_EQ(PixelAt(shot, 290, 200), 0x0000FFu);
    d.app->runtime().FindObject("/Canvas/Picture")->GetComponent<RectTransform>()->sizeDelta = {
        240, 240};
    d.Frames(2);
    EXPECT_EQ(d.app->backend().picturesDecoded(), 1) << "256 is still enough";
    d.app->runtime().FindObject("/Canvas/Picture")->GetComponent<RectTransform>()->sizeDelta = {
        400, 400};
    d.Frames(2);
    EXPECT_EQ(d.app->backend().picturesDecoded(), 2);
    shot = d.Screenshot("pw-sdl-drawn-size");
    EXPECT_EQ(PixelAt(shot, 295, 300), 0xFF0000u);
    EXPECT_EQ(PixelAt(shot, 305, 300), 0x0000FFu);
}

// A nine-sliced picture keeps its corners at their own size, however long the element
// and however large the window: a bubble's round ends are not squashed.
TEST(DesktopApp, ANineSlicedPictureKeepsItsCornersAtTheirOwnSize) {
    TempPack pack("nine-slice");
    pack.AddPicture("pictures/red", 0, 0, 0);  // its folder; overwritten below
    // 32 x 32: green 8 x 8 corners, red elsewhere.
    RgbaPixels framed{32, 32, std::vector<uint8_t>(32 * 32 * 4)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = framed.bytes.data() + (y * 32 + x) * 4;
            const bool corner = (x < 8 || x >= 24) && (y < 8 || y >= 24);
            p[0] = corner ? 0 : 255;
            p[1] = corner ? 255 : 0;
            p[3] = 255;
        }
    ASSERT_TRUE(PngCodec::Write(framed, pack.File("pictures/red.png")));
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Desktop d(pack, 1280 * scale, 720 * scale);
        ASSERT_TRUE(d.app);
        GameObject* picture = d.app->runtime().FindObject("/Canvas/Picture");
        // At (100, 250), clear of the fixture's other elements.
        picture->GetComponent<RectTransform>()->anchoredPosition = {100, -250};
        picture->GetComponent<RectTransform>()->sizeDelta = {400, 100};
        picture->GetComponent<Image>()->sprite =
            std::make_shared<Picture>(Picture{"pictures/red", 32, 32, {8, 8, 8, 8}});
        d.Frames(2);
        RgbaPixels shot = d.Screenshot("pw-sdl-nine-slice");
        auto at = [&](int x, int y) { return PixelAt(shot, x * scale, y * scale); };
        EXPECT_EQ(at(103, 253), 0x00FF00u);  // top left corner
        EXPECT_EQ(at(112, 253), 0xFF0000u);  // ... 8 pixels wide, not 100
        EXPECT_EQ(at(103, 262), 0xFF0000u);
        EXPECT_EQ(at(497, 347), 0x00FF00u);  // bottom right corner
        EXPECT_EQ(at(488, 347), 0xFF0000u);
        EXPECT_EQ(at(300, 300), 0xFF0000u);  // the middle, stretched
    }
}

// Drawn at one size for a while, a picture is held at that size (the scaled copy the
// software renderer draws it from takes its place) and looks the same; drawn larger, it
// is decoded again, and is not taken over smaller a second time.
TEST(DesktopApp, APictureSettledAtASizeIsHeldAtThatSize) {
    TempPack pack("settled-size");
    pack.AddPicture("pictures/red", 0, 0, 0);
    RgbaPixels big{512, 512, std::vector<uint8_t>(512 * 512 * 4)};
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            uint8_t* p = big.bytes.data() + (y * 512 + x) * 4;
            p[0] = static_cast<uint8_t>(x / 2);  // a ramp, so that scaling shows
            p[1] = static_cast<uint8_t>(y / 2);
            p[2] = x < 256 ? 0 : 255;
            p[3] = 255;
        }
    ASSERT_TRUE(PngCodec::Write(big, pack.File("pictures/red.png")));
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    auto* rect = d.app->runtime().FindObject("/Canvas/Picture")->GetComponent<RectTransform>();
    rect->sizeDelta = {300, 300};  // too large to halve 512
    d.Frames(4);
    EXPECT_EQ(d.app->backend().picturePixelsHeld(), 512u * 512u);
    const RgbaPixels before = d.Screenshot("pw-sdl-settled-before");
    d.Frames(30);
    EXPECT_EQ(d.app->backend().picturePixelsHeld(), 300u * 300u);
    EXPECT_EQ(d.app->backend().picturesDecoded(), 1);
    const RgbaPixels after = d.Screenshot("pw-sdl-settled-after");
    ASSERT_EQ(before.bytes.size(), after.bytes.size());
    EXPECT_TRUE(before.bytes == after.bytes);
    rect->sizeDelta = {400, 400};
    d.Frames(40);
    EXPECT_EQ(d.app->backend().picturesDecoded(), 2);
    EXPECT_EQ(d.app->backend().picturePixelsHeld(), 512u * 512u);
    const RgbaPixels grown = d.Screenshot("pw-sdl-settled-grown");
    EXPECT_EQ(PixelAt(grown, 295, 300) & 0xFF, 0u);
    EXPECT_EQ(PixelAt(grown, 305, 300) & 0xFF, 0xFFu);
}

TEST(DesktopApp, LabelsAreLaidOutWithTheFontsOwnMetrics) {
    TempPack pack("metrics");
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    const TextMeasurer& m = UiSystem::Measurer();
    // Andika's "i" is narrower than its "m"; the fixed glyph box has them equal.
    EXPECT_LT(m.Advance(U'i', 36), m.Advance(U'm', 36));
    EXPECT_FLOAT_EQ(m.Advance(U'm', 72), 2 * m.Advance(U'm', 36));
}

TEST(DesktopApp, AMissingOrDamagedFontLeavesTheFixedGlyphBoxAndOneLine) {
    for (auto [font, problem] : {std::pair{TempPack::Font::Missing, "is not in the content pack"},
                                 std::pair{TempPack::Font::Damaged, "does not load"}}) {
        SCOPED_TRACE(problem);
        TempPack pack("nofont", font);
        // The font loads before any runtime has a log: its line goes to stderr.
        testing::internal::CaptureStderr();
        Desktop d(pack);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(d.app);
        const std::string line = "No font: fonts/Andika-Regular.ttf " + std::string(problem);
        ASSERT_NE(said.find(line), std::string::npos) << said;
        EXPECT_EQ(said.find("font", said.find(line) + line.size()), std::string::npos) << said;
        d.Frames(2);
        EXPECT_FLOAT_EQ(UiSystem::Measurer().Advance(U'i', 36), FixedGlyphBox().Advance(U'i', 36));
        RgbaPixels shot = d.Screenshot("pw-sdl-nofont");
        EXPECT_EQ(PixelAt(shot, 450, 150), 0x0000FFu);  // the rest still draws
    }
}

TEST(DesktopApp, TheConsoleButtonOpensTheLogOverTheAppAndKeepsThePressToItself) {
    TempPack pack("console");
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    d.Frames(1);
    RgbaPixels hidden = d.Screenshot("pw-sdl-console0");
    const Rect b = LogConsoleView::Button();
    LogConsole::SetButtonShown(true);
    Log::Line("a line for the console");
    d.Frames(1);
    RgbaPixels shown = d.Screenshot("pw-sdl-console1");
    const int bx = static_cast<int>(b.x + 4), by = static_cast<int>(b.y + 4);
    EXPECT_EQ(PixelAt(hidden, bx, by), 0x000000u);
    EXPECT_NE(PixelAt(shown, bx, by), 0x000000u);

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = static_cast<int>(b.center().x);
    press.button.y = static_cast<int>(b.center().y);
    SDL_PushEvent(&press);
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&release);
    d.Frames(1);
    EXPECT_TRUE(d.app->runtime().log().consoleOpen);
    EXPECT_FALSE(d.app->input().Current().pointerDown);
    // The overlay darkens the app under it.
    RgbaPixels open = d.Screenshot("pw-sdl-console2");
    EXPECT_LT(PixelAt(open, 450, 150) & 0xFF, 0x40u);
    LogConsole::SetButtonShown(false);
    EXPECT_FALSE(d.app->runtime().log().consoleOpen);
}

TEST(DesktopApp, AScreenAtRestPresentsNothingNewUntilSomethingShowsAChange) {
    TempPack pack("rest");
    pack.AddPicture("pictures/red", 255, 0, 0);
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    SdlBackend& backend = d.app->backend();
    d.Frames(3);
    const long long atRest = backend.framesPresented();
    d.Frames(5);
    EXPECT_EQ(backend.framesPresented(), atRest);

    auto* plain = d.app->runtime().FindObject("/Canvas/Plain")->GetComponent<Image>();
    plain->color = {0, 1, 0, 1};
    d.Frames(3);
    EXPECT_EQ(backend.framesPresented(), atRest + 1);
    EXPECT_EQ(PixelAt(d.Screenshot("pw-sdl-rest"), 450, 150), 0x00FF00u);

    // The window lost what it showed.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    d.Frames(2);
    EXPECT_EQ(backend.framesPresented(), atRest + 2);

    // The open console shows each new log line.
    LogConsole::SetButtonShown(true);
    d.app->runtime().log().consoleOpen = true;
    d.Frames(2);
    EXPECT_EQ(backend.framesPresented(), atRest + 3);
    Log::Line("one more line");
    d.Frames(2);
    EXPECT_EQ(backend.framesPresented(), atRest + 4);
    LogConsole::SetButtonShown(false);
    d.Frames(1);
    EXPECT_EQ(backend.framesPresented(), atRest + 5);

    backend.SetRedraw(Redraw::EveryFrame);
    d.Frames(3);
    EXPECT_EQ(backend.framesPresented(), atRest + 8);
}

// A screen whose bottom stays while the top changes: under a translucent dimmer a
// popup grows and a veil over everything clears; then the popup stays and the veil
// alone clears (blended straight from the kept layers), over the whole screen and over
// a band of it; then the background itself changes. Each frame drawn on the kept
// bottom layers is the frame a full redraw gives.
void KeptLayersAgainstFullRedraws(const TempPack& pack, int width, int height) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    Desktop d(pack, width, height);
    ASSERT_TRUE(d.app);
    GameObject* canvas = d.app->runtime().FindObject("/Canvas");
    auto add = [&](const std::string& name, Rect screen, Color color, const char* picture) {
        auto o = Element(name, screen);
        auto* image = o->AddComponent<Image>();
        image->color = color;
        if (picture) image->sprite = Pic(picture);
        return canvas->AddChild(std::move(o));
    };
    add("Dimmer", {0, 0, 1280, 720}, {0, 0, 0, 0.6f}, nullptr);
    GameObject* popup = add("Popup", {340, 160, 600, 400}, {1, 1, 1, 1}, "pictures/panel");
    popup->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    popup->GetComponent<RectTransform>()->anchoredPosition = {640, -360};
    GameObject* veil = add("Veil", {0, 0, 1280, 720}, {0, 0, 0, 0.9f}, nullptr);
    auto* plain = d.app->runtime().FindObject("/Canvas/Plain")->GetComponent<Image>();

    long long regions = 0;
    auto compare = [&](const std::string& when) {
        SCOPED_TRACE(when);
        SdlBackend& backend = d.app->backend();
        // Painted on kept layers, or (a change small enough) only where it changed.
        EXPECT_TRUE(backend.layersKept() > 0 || backend.regionPaints() > regions);
        regions = backend.regionPaints();
        const RgbaPixels kept = d.Screenshot("pw-sdl-kept");
        backend.SetRedraw(Redraw::EveryFrame);
        const RgbaPixels full = d.Screenshot("pw-sdl-full");
        backend.SetRedraw(Redraw::OnlyChanges);
        ASSERT_EQ(kept.bytes.size(), full.bytes.size());
        EXPECT_TRUE(kept.bytes == full.bytes);
    };
    d.Frames(2);
    for (int step = 1; step <= 6; ++step) {
        popup->transform().localScale = {0.4f + 0.1f * step, 0.4f + 0.1f * step, 1};
        veil->GetComponent<Image>()->color.a = 0.9f - 0.15f * step;
        d.Frames(2);
        if (step % 2 == 0) compare("popup growing, step " + std::to_string(step));
    }
    auto* veilColor = &veil->GetComponent<Image>()->color;
    for (float alpha : {0.95f, 0.5f, 1.5f / 255, 0.0f}) {
        veilColor->a = alpha;
        d.Frames(2);
        compare("veil alone at alpha " + std::to_string(alpha));
    }
    auto* veilRect = veil->GetComponent<RectTransform>();
    veilRect->anchoredPosition = {150.5f, -90.25f};
    veilRect->sizeDelta = {700.75f, 300};
    *veilColor = {0.2f, 0.9f, 0.4f, 0.7f};
    d.Frames(2);
    veilColor->a = 0.35f;
    d.Frames(2);
    compare("veil over a band");
    // The bottom changes: the kept layers are drawn again from it upwards.
    plain->color = {1, 1, 0, 1};
    d.Frames(1);
    veil->GetComponent<Image>()->color.a = 0.05f;
    d.Frames(1);
    compare("background changed");
}

// A red picture, and a panel whose edges blend: colour and alpha change across it.
::testing::AssertionResult AddGradientPanel(TempPack& pack) {
    pack.AddPicture("pictures/red", 255, 0, 0);
    RgbaPixels gradient;
    gradient.width = gradient.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int v : {x * 4, y * 4, 200, 255 - x * 2})
                gradient.bytes.push_back(static_cast<uint8_t>(v));
    auto written = PngCodec::Write(gradient, pack.File("pictures/panel.png"));
    if (!written) return ::testing::AssertionFailure() << written.Error().Line();
    return ::testing::AssertionSuccess();
}

TEST(DesktopApp, FramesDrawnOnKeptLayersArePixelForPixelAFullRedraw) {
    TempPack pack("layers");
    ASSERT_TRUE(AddGradientPanel(pack));
    // The reference size, and a window of another shape: bars above and below, the
    // screen at a fractional scale.
    for (auto [width, height] : {std::pair{1280, 720}, {1000, 700}})
        KeptLayersAgainstFullRedraws(pack, width, height);
}

// A frame that changes a few items paints only the region they cover, and that gives
// the pixels a full redraw gives: a label's text changing, a picture drawn from its
// scaled copy, one growing (scaled as it is drawn, so the region takes it whole), one
// turned, and a translucent band over them.
TEST(DesktopApp, ARegionPaintedAloneIsPixelForPixelAFullRedraw) {
    TempPack pack("region");
    ASSERT_TRUE(AddGradientPanel(pack));
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    GameObject* canvas = d.app->runtime().FindObject("/Canvas");
    auto add = [&](const std::string& name, Rect screen, Color color, const char* picture) {
        auto o = Element(name, screen);
        auto* image = o->AddComponent<Image>();
        image->color = color;
        if (picture) image->sprite = Pic(picture);
        return canvas->AddChild(std::move(o));
    };
    GameObject* still = add("Still", {700, 380, 190, 150}, {1, 1, 1, 1}, "pictures/panel");
    GameObject* growing = add("Growing", {820, 300, 200, 200}, {1, 1, 1, 0.8f}, "pictures/panel");
    GameObject* turned = add("Turned", {300, 420, 120, 120}, {1, 1, 1, 1}, "pictures/panel");
    GameObject* band = add("Band", {650, 350, 400, 120}, {0, 0.2f, 0.8f, 0.5f}, nullptr);
    auto* label = d.app->runtime().FindObject("/Canvas/Text")->GetComponent<RichTextLabel>();
    SdlBackend& backend = d.app->backend();
    d.Frames(3);
    auto compare = [&](const std::string& when) {
        SCOPED_TRACE(when);
        auto shown = backend.ReadShownPixels();
        ASSERT_TRUE(shown) << shown.Error().Line();
        backend.SetRedraw(Redraw::EveryFrame);
        const RgbaPixels full = d.Screenshot("pw-sdl-region-full");
        backend.SetRedraw(Redraw::OnlyChanges);
        ASSERT_EQ(shown.Value().bytes.size(), full.bytes.size());
        EXPECT_TRUE(shown.Value().bytes == full.bytes);
        d.Frames(1);  // the full paint the redraw mode's change asks for
    };
    const std::pair<const char*, std::function<void(int)>> changes[] = {
        {"a label's text", [&](int k) { label->text = "Hello " + std::to_string(k); }},
        {"a picture moving",
         [&](int k) {
             still->GetComponent<RectTransform>()->anchoredPosition = {700.0f + 3 * k, -380};
         }},
        {"a picture growing",
         [&](int k) {
             growing->transform().localScale = {0.5f + 0.07f * k, 0.5f + 0.07f * k, 1};
         }},
        {"a picture turning",
         [&](int k) {
             turned->transform().localRotation = Quaternion::Euler({0, 0, 5.0f * k});
         }},
        {"a band's alpha", [&](int k) { band->GetComponent<Image>()->color.a = 0.1f * k; }},
    };
    for (const auto& [what, change] : changes)
        for (int k = 1; k <= 3; ++k) {
            const long long before = backend.regionPaints();
            change(k);
            d.Frames(1);
            EXPECT_EQ(backend.regionPaints(), before + 1) << what;
            compare(std::string(what) + ", step " + std::to_string(k));
        }
}

// The built pack's start-up screen on the desktop, its preferences in `scratch`.
bool HasBuiltPack() {
    return fs::exists(fs::path(PELLIWINK_TEST_CONTENT_DIR) / "scenes/1_Loading.json");
}

std::unique_ptr<DesktopApp> StartUpScreenOfTheBuiltPack(const TempPack& scratch) {
    auto app = test::OpenBuiltPack(scratch);
    if (!app) return nullptr;
    app->backend().DriveClock(1.0 / 60);
    app->runtime().LoadSceneNow("1_Loading");
    return app;
}

// The same on the built pack's start-up screen: the fade clears over the screen while
// the caution panel grows over its dimmer.
TEST(DesktopApp, TheStartUpScreenOnKeptLayersIsPixelForPixelAFullRedraw) {
    if (!HasBuiltPack()) GTEST_SKIP() << "no built content pack at " << PELLIWINK_TEST_CONTENT_DIR;
    TempPack scratch("startup-layers");
    auto app = StartUpScreenOfTheBuiltPack(scratch);
    ASSERT_TRUE(app);
    SdlBackend& backend = app->backend();
    auto shot = [&](const char* name) {
        const fs::path file = scratch.root / name;
        auto saved = backend.SaveScreenshot(file);
        EXPECT_TRUE(saved) << saved.Error().Line();
        return test::ReadPng(file);
    };
    bool keptAny = false;
    // Its first 2 s, every 8th frame that keeps layers compared.
    for (int frame = 0, compared = 0; frame < 120; ++frame) {
        app->RunFrame();
        if (backend.layersKept() == 0 || ++compared % 8 != 0) continue;
        keptAny = true;
        const RgbaPixels kept = shot("kept.png");
        backend.SetRedraw(Redraw::EveryFrame);
        const RgbaPixels full = shot("full.png");
        backend.SetRedraw(Redraw::OnlyChanges);
        ASSERT_EQ(kept.bytes.size(), full.bytes.size());
        ASSERT_TRUE(kept.bytes == full.bytes) << "frame " << app->runtime().time().frameCount;
    }
    EXPECT_TRUE(keptAny);
}

// A scene's first frame comes before any time has passed: the start-up screen's fade is
// still opaque, so that frame is the fade alone, and what lies under it is decoded when
// it first shows through.
TEST(DesktopApp, TheStartUpScreensFirstFrameIsItsOpaqueFadeWithNothingUnderItDecoded) {
    if (!HasBuiltPack()) GTEST_SKIP() << "no built content pack at " << PELLIWINK_TEST_CONTENT_DIR;
    TempPack scratch("startup-first");
    auto app = StartUpScreenOfTheBuiltPack(scratch);
    ASSERT_TRUE(app);
    SdlBackend& backend = app->backend();
    app->RunFrame();
    EXPECT_EQ(backend.framesPresented(), 1);
    EXPECT_EQ(backend.picturesDecoded(), 1);  // the fade's own
    const fs::path file = scratch.root / "first.png";
    ASSERT_TRUE(backend.SaveScreenshot(file));
    const RgbaPixels first = test::ReadPng(file);
    const uint32_t fade = PixelAt(first, 0, 0);
    const Rect all{0, 0, static_cast<float>(first.width), static_cast<float>(first.height)};
    EXPECT_GT(first.width, 0);
    EXPECT_EQ(CountPixels(first, all, [&](uint32_t p) { return p != fade; }), 0);
    app->RunFrame();
    EXPECT_GT(backend.picturesDecoded(), 1);
}

// The AR screen's drawing: the desk with a card, a model seen by the main camera and
// the UI over them. At rest nothing is presented; a model that moves, a card dragged,
// a new camera picture each are. While only the UI over them changes (a veil clearing)
// they are kept with the UI's bottom layers, and every frame is still the frame a full
// redraw gives.
TEST(DesktopApp, TheArScreenPresentsOnlyWhatChangesUnderTheUiAndKeepsTheRest) {
    TempPack pack("space");
    pack.AddPicture("pictures/red", 255, 0, 0);
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    SdlBackend& backend = d.app->backend();
    GameObject::Create("ARCamera")->AddComponent<Camera>()->mainCamera = true;
    GameObject::Create("CardA")->AddComponent<ImageTarget>()->imageName = "pictures/red";
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {
        {{-1, -1, 0}, {0, 1}}, {{-1, 1, 0}, {0, 0}}, {{1, 1, 0}, {1, 0}}, {{1, -1, 0}, {1, 1}}};
    mesh->faces = {0, 1, 2, 0, 2, 3};
    GameObject* model = GameObject::Create("Model");
    model->transform().localPosition = {0, 0, 6};
    auto* renderer = model->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->color = {0, 0.8f, 0.2f, 1};
    auto veil = Element("Veil", {0, 0, 1280, 720});
    auto* veilImage = veil->AddComponent<Image>();
    veilImage->raycastTarget = false;  // the desk's cards are dragged through it
    Color& veilColor = veilImage->color;
    veilColor = {0, 0, 0, 0.8f};
    d.app->runtime().FindObject("/Canvas")->AddChild(std::move(veil));

    auto compare = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const RgbaPixels kept = d.Screenshot("pw-sdl-space-kept");
        backend.SetRedraw(Redraw::EveryFrame);
        const RgbaPixels full = d.Screenshot("pw-sdl-space-full");
        backend.SetRedraw(Redraw::OnlyChanges);
        ASSERT_EQ(kept.bytes.size(), full.bytes.size());
        EXPECT_TRUE(kept.bytes == full.bytes);
        d.Frames(1);  // which draws again after the switch back
    };
    auto presentedOver = [&](int frames) {
        const long long before = backend.framesPresented();
        d.Frames(frames);
        return backend.framesPresented() - before;
    };
    d.Frames(3);
    EXPECT_EQ(presentedOver(5), 0) << "at rest";
    // The model in the middle, green under the veil; the desk's pale wood around it.
    const RgbaPixels shot = d.Screenshot("pw-sdl-space");
    EXPECT_NEAR(static_cast<int>(PixelAt(shot, 640, 360) >> 8 & 0xFF), 41, 1);
    EXPECT_EQ(PixelAt(shot, 640, 360) >> 16, 0u);
    EXPECT_GT(PixelAt(shot, 1200, 500) >> 16, 40u);

    for (float alpha : {0.6f, 0.3f}) {
        veilColor.a = alpha;
        EXPECT_EQ(presentedOver(2), 1);
        EXPECT_GT(backend.layersKept(), 0u);
    }
    compare("the veil clearing");
    veilColor.a = 0.2f;
    d.Frames(1);
    model->transform().localPosition.x += 0.25f;
    veilColor.a = 0.1f;
    EXPECT_EQ(presentedOver(2), 1) << "a model moved";
    compare("the model moved as the veil cleared");
    EXPECT_EQ(presentedOver(3), 0);

    // The card dragged from the tray into the view.
    for (auto [type, y] : {std::pair{SDL_MOUSEBUTTONDOWN, 660}, {SDL_MOUSEBUTTONUP, 250}}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 640;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    EXPECT_GE(presentedOver(3), 1) << "a card dragged";
    EXPECT_EQ(presentedOver(3), 0);

    // A camera: each new picture is a change, the same picture is not.
    CameraBackdrop picture{2, 2, std::make_shared<std::vector<std::uint8_t>>(12, 90), 1, false};
    backend.cameraBackdrop = [&picture] { return std::optional<CameraBackdrop>(picture); };
    d.Frames(2);
    EXPECT_EQ(presentedOver(3), 0);
    ++picture.serial;
    EXPECT_EQ(presentedOver(3), 1);
    backend.cameraBackdrop = nullptr;

    // A screen without them, at rest, presents nothing again.
    d.app->runtime().LoadScene("Fixture");
    d.Frames(3);
    EXPECT_EQ(presentedOver(3), 0) << "after the AR screen";
}

// A 440 Hz tone at half amplitude, long enough to outlast the test.
ClipRef Tone(double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->channels = 1;
    clip->sampleRate = AudioSystem::RATE;
    const int n = static_cast<int>(seconds * clip->sampleRate);
    for (int i = 0; i < n; ++i)
        clip->samples.push_back(0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * i / 48000.0)));
    return clip;
}

TEST(DesktopApp, TheDeviceHearsTheMixerAndPlayPositionsFollowWhatItWasGiven) {
    TempPack pack("sound");
    fs::remove(test::DiskAudioFile());
    double time = 0;
    int64_t given = 0, block = 0;
    {
        Desktop d(pack);
        ASSERT_TRUE(d.app);
        ASSERT_TRUE(d.app->backend().hasSound());
        block = d.app->backend().soundFramesPerBlock();
        AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(Tone(5));
        source->Play();
        const int64_t start = d.app->backend().soundFramesGiven();
        // The device takes sound at its own real-time pace: frames run until it has taken
        // 0.2 s of it, however long a busy machine makes that (the bound only ends a test
        // whose device never asks).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (d.app->backend().soundFramesGiven() - start < 9600 &&
               std::chrono::steady_clock::now() < until)
            d.Frames(1);
        time = source->time();
        given = d.app->backend().soundFramesGiven() - start;
    }
    // The play position is what was mixed for the device since the sound started, give
    // or take the block mixed between the readings.
    EXPECT_GT(given, 4800);
    EXPECT_NEAR(time * AudioSystem::RATE, static_cast<double>(given), 2 * block);
    // And the tone reached the device.
    std::ifstream in(test::DiskAudioFile(), std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(raw.size(), sizeof(float) * 2 * 4800);
    float peak = 0;
    for (std::size_t i = 0; i + sizeof(float) <= raw.size(); i += sizeof(float)) {
        float v;
        std::memcpy(&v, raw.data() + i, sizeof v);
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST(DesktopApp, WithoutASoundDeviceItRunsOnSilentlyAndPositionsFollowFrameTime) {
    TempPack pack("nosound");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Desktop d(pack);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    ASSERT_TRUE(d.app);
    EXPECT_FALSE(d.app->backend().hasSound());
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(5));
    source->Play();
    const double start = d.app->runtime().time().time;
    d.Frames(20);
    EXPECT_NEAR(source->time(), d.app->runtime().time().time - start, 0.02);
}

TEST(DesktopApp, ClosingTheWindowQuits) {
    TempPack pack("close");
    Desktop d(pack);
    ASSERT_TRUE(d.app);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    d.Frames(1);
    EXPECT_TRUE(d.app->runtime().quitRequested());
}

}  // namespace
}  // namespace pw
