// Every text of every story in the built pack, at every step, measured with the real
// font, as text_fit_fixture.h checks it. A content author who writes a longer line, or
// moves a label onto a bubble's rim, finds it here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "desktop_app.h"
#include "sdl_fixture.h"
#include "stories/story_player.h"
#include "text_fit_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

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
        test::TextFit fit;
        for (int press = 0; press <= MAX_PRESSES; ++press) {
            fit.Check(app.runtime(), story.name + " step " + std::to_string(press));
            player->Next();
            frames(2);
        }
    }
    EXPECT_EQ(stepped, 19);  // every story the host holds
}

}  // namespace
}  // namespace pw
