// Every text of every story in the built pack, at every step, measured with the real
// font: each fits its label (shrunk if it must, never below the smallest size), and a
// label inside a bubble or panel keeps clear of that bubble's border. A content author
// who writes a longer line, or moves a label onto a border, finds it here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "desktop_app.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "sdl_fixture.h"
#include "stories/story_player.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// The border a panel picture draws inside its rectangle, which no text may cross.
constexpr float PANEL_BORDER = 12;
constexpr int MAX_PRESSES = 40;

bool HasBuiltPack() {
    return fs::exists(fs::path(PELLIWINK_TEST_CONTENT_DIR) / "scenes/ListenAndSayStory.json");
}

// The story templates the pack holds, with their unit and lesson (U4L3_... is 4, 3).
struct Story {
    std::string name;
    int unit = 0, lesson = 0;
};
std::vector<Story> Stories() {
    std::vector<Story> out;
    const std::regex pattern("U([0-9]+)L([0-9]+)_.*");
    for (const auto& entry :
         fs::directory_iterator(fs::path(PELLIWINK_TEST_CONTENT_DIR) / "templates")) {
        std::smatch m;
        const std::string name = entry.path().stem().string();
        if (std::regex_match(name, m, pattern))
            out.push_back({name, std::stoi(m[1]), std::stoi(m[2])});
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return out;
}

std::string PathOf(const GameObject* o) {
    std::string path;
    for (; o; o = o->parent())
        path = "/" + o->name() + path;
    return path;
}

// The rectangle of `o` in its parent's local space (translation only: what the content
// lays out, before any animation scales a bubble as a whole).
Rect InParent(const RectTransform& rt) {
    Rect r = rt.rect();
    const Vector3 p = rt.gameObject()->transform().localPosition;
    return {r.x + p.x, r.y + p.y, r.width, r.height};
}

bool IsPanel(const GameObject* o) {
    const Image* image = o ? o->GetComponent<Image>() : nullptr;
    return image && image->sprite && image->sprite->name == "ui/panel";
}

void CheckLabels(GameObject* o, const std::string& where, std::set<std::string>& reported) {
    if (!o->activeInHierarchy()) return;
    if (auto* label = o->GetComponent<Label>(); label && !label->text.empty()) {
        const std::string path = PathOf(o);
        const TextLayout& layout = label->textInfo();
        if (!layout.fits && reported.insert(path + label->text).second)
            ADD_FAILURE() << where << ": \"" << label->text << "\" does not fit " << path
                          << " even at size " << layout.fontSize;
        auto* rt = o->GetComponent<RectTransform>();
        GameObject* parent = o->parent();
        if (rt && IsPanel(parent)) {
            const Rect box = parent->GetComponent<RectTransform>()->rect();
            const Rect r = InParent(*rt);
            const bool inside = r.x >= box.x + PANEL_BORDER - 0.5f &&
                                r.xMax() <= box.xMax() - PANEL_BORDER + 0.5f &&
                                r.y >= box.y + PANEL_BORDER - 0.5f &&
                                r.yMax() <= box.yMax() - PANEL_BORDER + 0.5f;
            if (!inside && reported.insert(path).second)
                ADD_FAILURE() << where << ": " << path << " (" << r.x << ", " << r.y << ", "
                              << r.width << " x " << r.height << ") crosses the border of its "
                              << "panel (" << box.x << ", " << box.y << ", " << box.width << " x "
                              << box.height << ")";
        }
    }
    for (const auto& child : o->children())
        CheckLabels(child.get(), where, reported);
}

TEST(StoryTexts, EveryLineOfEveryStoryFitsItsLabelAndKeepsOffItsBubblesBorder) {
    if (!HasBuiltPack()) GTEST_SKIP() << "no built content pack at " << PELLIWINK_TEST_CONTENT_DIR;
    const std::vector<Story> stories = Stories();
    ASSERT_GE(stories.size(), 19u);
    int stepped = 0;
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        test::TempPack scratch("story-text-fit");
        {
            std::ofstream prefs(scratch.root / "prefs");
            prefs << "pelliwink-prefs 1\ni LESSON_NUMBER " << story.lesson << "\ni UNIT_NUMBER "
                  << story.unit << "\nend\n";
        }
        const auto opened = test::OpenBuiltPack(scratch);
        ASSERT_TRUE(opened);
        DesktopApp& app = *opened;
        app.runtime().time().targetFrameRate = 1000;
        app.runtime().LoadSceneNow("ListenAndSayStory");
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i)
                app.RunFrame();
        };
        frames(3);
        StoryPlayer* player = nullptr;
        for (Behaviour* b : app.runtime().Behaviours())
            if (auto* p = dynamic_cast<StoryPlayer*>(b)) player = p;
        // Song templates have their own host; only stories are stepped here.
        if (!player) continue;
        ++stepped;
        std::set<std::string> reported;
        for (int press = 0; press <= MAX_PRESSES; ++press) {
            for (GameObject* root : app.runtime().Roots())
                CheckLabels(root, story.name + " step " + std::to_string(press), reported);
            player->Next();
            frames(2);
        }
    }
    EXPECT_EQ(stepped, 19);  // every story the host holds
}

}  // namespace
}  // namespace pw
