// The alphabet song's letters as the built pack lays them out, measured with the real
// font: every colour a letter takes (its start colour, and the green and blue the song
// lights it in) has a contrast of at least 3:1 (WCAG's figure for large text) against
// the backdrop or against the letter's outline, and no two letter groups of a row stand
// closer than a letter's width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "desktop_app.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/outline.h"
#include "sdl_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// The song's two colours, as the screen's description fixes them.
constexpr Color GREEN{0, 1, 0, 1};
constexpr Color BLUE{51 / 255.0f, 85 / 255.0f, 140 / 255.0f, 1};
constexpr double MIN_CONTRAST = 3;

double Luminance(Color c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Contrast, FollowsTheWcagFormula) {
    EXPECT_NEAR(Contrast({1, 1, 1, 1}, {0, 0, 0, 1}), 21, 1e-9);
    EXPECT_NEAR(Contrast({1, 1, 1, 1}, {1, 1, 1, 1}), 1, 1e-9);
    EXPECT_NEAR(Contrast(GREEN, {1, 1, 1, 1}), 1.37, 0.01);  // the reason for the outline
}

struct SongScreen {
    test::TempPack scratch{"song-letters"};
    std::unique_ptr<DesktopApp> app;

    SongScreen() : app(test::OpenBuiltPack(scratch)) {
        if (!app) return;
        app->runtime().time().targetFrameRate = 1000;
        app->runtime().LoadSceneNow("SongPlay");
        for (int i = 0; i < 3; ++i)
            app->RunFrame();
    }
    GameObject* Find(const std::string& path) { return app->runtime().FindObject(path); }
    std::vector<GameObject*> Letters() {
        std::vector<GameObject*> out;
        if (GameObject* letters = Find("/Canvas/Letters"))
            for (const auto& c : letters->children())
                out.push_back(c.get());
        return out;
    }
};

bool HasBuiltPack() {
    return fs::exists(fs::path(PELLIWINK_TEST_CONTENT_DIR) / "scenes/SongPlay.json");
}

TEST(SongLetters, EveryColourOfEveryLetterReadsAgainstTheBackdropOrTheOutline) {
    if (!HasBuiltPack()) GTEST_SKIP() << "no built content pack at " << PELLIWINK_TEST_CONTENT_DIR;
    SongScreen s;
    ASSERT_TRUE(s.app);
    GameObject* backdrop = s.Find("/Canvas/Backdrop");
    ASSERT_TRUE(backdrop && backdrop->GetComponent<Image>()) << "no /Canvas/Backdrop image";
    const Color behind = backdrop->GetComponent<Image>()->color;
    std::vector<GameObject*> labels = s.Letters();
    ASSERT_EQ(labels.size(), 26u);
    labels.push_back(s.Find("/Canvas/Line"));  // the words, lit in the same colours
    for (GameObject* o : labels) {
        ASSERT_TRUE(o);
        SCOPED_TRACE(o->name());
        const auto* label = o->GetComponent<Label>();
        ASSERT_TRUE(label);
        const auto* outline = o->GetComponent<Outline>();
        for (Color c : {label->color, GREEN, BLUE}) {
            const double best =
                std::max(Contrast(c, behind), outline ? Contrast(c, outline->effectColor) : 0);
            EXPECT_GE(best, MIN_CONTRAST) << "colour " << c.r << ", " << c.g << ", " << c.b;
        }
    }
}

TEST(SongLetters, NoTwoLetterGroupsOfARowStandCloserThanALettersWidth) {
    if (!HasBuiltPack()) GTEST_SKIP() << "no built content pack at " << PELLIWINK_TEST_CONTENT_DIR;
    SongScreen s;
    ASSERT_TRUE(s.app);
    struct Ink {
        std::string name;
        float y, left, right, letter;
    };
    std::vector<Ink> inks;
    for (GameObject* o : s.Letters()) {
        auto* label = o->GetComponent<Label>();
        ASSERT_TRUE(label);
        const TextLayout& layout = label->textInfo();
        const float x = o->transform().localPosition.x;
        Ink ink{o->name(), o->transform().localPosition.y, 1e9f, -1e9f, 0};
        int seen = 0;
        for (const GlyphInfo& g : layout.glyphs) {
            if (!g.visible) continue;
            ink.left = std::min(ink.left, x + g.box.x);
            ink.right = std::max(ink.right, x + g.box.xMax());
            ink.letter += g.box.width;
            ++seen;
        }
        ASSERT_GT(seen, 0) << o->name();
        ink.letter /= seen;
        inks.push_back(ink);
    }
    std::sort(inks.begin(), inks.end(),
              [](const Ink& a, const Ink& b) { return a.y != b.y ? a.y > b.y : a.left < b.left; });
    for (std::size_t i = 1; i < inks.size(); ++i) {
        if (inks[i].y != inks[i - 1].y) continue;
        const float gap = inks[i].left - inks[i - 1].right;
        EXPECT_GE(gap, std::max(inks[i].letter, inks[i - 1].letter))
            << inks[i - 1].name << " and " << inks[i].name;
    }
}

}  // namespace
}  // namespace pw
