/*
 * Drives the lesson menu on a headless stage, from the routing of a unit and lesson to the scene
 * that loads. A table built by destination is compared with RouteFor, and the other tests work the
 * live menu: enter it, open a unit's panel, press a lesson and step frames until the change lands.
 * A press joins the lesson to the unit shown last, so a unit has to be open or restored first.
 * Time is counted in frames of 1/60 s: 48 for a scene change and 31 to be sure the panel has grown
 * or shrunk.
 */
#include "listen_practise/listen_and_practise_menu.h"

#include <gtest/gtest.h>

#include <limits>

#include <map>
#include <utility>

#include "listen_practise_stage.h"

namespace pw {
namespace {

using test::ListenPractiseStage;

// The routing table read by destination, the way the lesson scenes see it.
std::map<std::pair<int, int>, std::string> RoutesByScene() {
    std::map<std::pair<int, int>, std::string> routes;
    // Adds each unit joined with each lesson, so {4, 7} with {1, 3, 5} makes six pairs. A pair
    // listed twice would overwrite the earlier scene without a word, which the size check in the
    // next test would reveal.
    auto add = [&](const char* scene, std::initializer_list<int> units,
                   std::initializer_list<int> lessons) {
        for (int u : units)
            for (int l : lessons)
                routes[{u, l}] = scene;
    };
    add("SongPlay", {1}, {1, 2});
    add("ListenAndSayStory", {1}, {3, 4, 5, 6});
    add("ListenAndSayStory", {2, 3}, {6});
    add("ListenAndSayStory", {4, 7}, {1, 3, 5});
    add("ListenAndSayStory", {6}, {5});
    add("ListenAndSayStory", {8}, {1, 3, 4, 5, 6});
    add("SongsScene", {4, 5, 6, 7}, {6});
    add("LettersOfTheWeek", {2, 3, 4, 5, 6, 7}, {2, 4});
    // Unit 8 has just lesson 2 here; its lesson 4 is among the stories above.
    add("LettersOfTheWeek", {8}, {2});
    add("TeacherStudents", {2, 3, 5}, {1, 3, 5});
    add("TeacherStudents", {6}, {1, 3});
    return routes;
}

TEST(ListenAndPractiseMenu, EveryPairOfTheCourseHasItsSceneAndNoOtherPairHasOne) {
    const auto routes = RoutesByScene();
    // Eight units of six lessons. The scenes add up to 2 + 18 + 4 + 13 + 11 = 48, so a duplicate
    // or a gap in the table stops the test before the comparison.
    ASSERT_EQ(routes.size(), 48u);
    for (int unit = -1; unit <= 9; ++unit) {
        for (int lesson = -1; lesson <= 7; ++lesson) {
            auto it = routes.find({unit, lesson});
            std::string expected = it == routes.end() ? "" : it->second;
            EXPECT_EQ(ListenAndPractiseMenu::RouteFor(unit, lesson), expected)
                << unit << " " << lesson;
        }
    }
}

TEST(ListenAndPractiseMenu, ALessonPressStoresThePairLogsItAndChangesSceneThroughTheFade) {
    struct Case {
        int unit, lesson;
        const char* scene;
    };
    for (const Case& c : {Case{8, 2, "LettersOfTheWeek"}, Case{6, 5, "ListenAndSayStory"},
                          Case{1, 2, "SongPlay"}}) {
        ListenPractiseStage s;
        s.Enter("ListenAndPractiseMenu");
        s.menu()->ShowLessonHolder(c.unit);
        s.Frames(31);
        s.menu()->OnClickLesson(c.lesson);
        EXPECT_EQ(s.prefs.GetInt("UNIT_NUMBER"), c.unit);
        EXPECT_EQ(s.prefs.GetInt("LESSON_NUMBER"), c.lesson);
        EXPECT_EQ(s.log.back(), std::to_string(c.unit) + " " + std::to_string(c.lesson));
        // A direction of 1 means the fade towards the next scene has begun; without a pending
        // change it reads -1, as the next test shows.
        EXPECT_EQ(s.rt.FindBehaviour<Fade>()->fadeDir(), 1);
        // The change is due at frame 48, since 0.8 s * 60 = 48. Stopping one frame short proves
        // that the menu waits for the whole fade.
        s.Frames(47);
        EXPECT_EQ(s.scenes.back(), "ListenAndPractiseMenu");
        s.Frames(1);  // 0.8 s after the press
        EXPECT_EQ(s.scenes.back(), c.scene);
    }
}

TEST(ListenAndPractiseMenu, APairWithoutASceneIsStoredAndLoggedAndGoesNowhere) {
    // Two units outside the course, and a known unit with a lesson it does not have.
    for (auto [unit, lesson] : {std::pair{0, 3}, std::pair{9, 1}, std::pair{3, 7}}) {
        ListenPractiseStage s;
        s.Enter("ListenAndPractiseMenu");
        s.menu()->ShowLessonHolder(unit);
        s.menu()->OnClickLesson(lesson);
        EXPECT_EQ(s.log.back(), std::to_string(unit) + " " + std::to_string(lesson));
        EXPECT_EQ(s.prefs.GetInt("UNIT_NUMBER"), unit);
        EXPECT_EQ(s.prefs.GetInt("LESSON_NUMBER"), lesson);
        // Two seconds, well past the 48 frames in which a change would have landed.
        s.Frames(120);
        EXPECT_EQ(s.scenes, std::vector<std::string>{"ListenAndPractiseMenu"});
        EXPECT_EQ(s.rt.FindBehaviour<Fade>()->fadeDir(), -1);
        // Nothing is pending, so the next press still routes.
        s.menu()->ShowLessonHolder(2);
        s.menu()->OnClickLesson(2);
        s.Frames(48);
        EXPECT_EQ(s.scenes.back(), "LettersOfTheWeek");
    }
}

TEST(ListenAndPractiseMenu, PressesDuringAPendingChangeAreIgnored) {
    ListenPractiseStage s;
    s.Enter("ListenAndPractiseMenu");
    s.menu()->ShowLessonHolder(2);
    s.menu()->OnClickLesson(1);  // six words
    s.Frames(10);
    s.menu()->OnClickLesson(2);  // would be letters of the week
    EXPECT_EQ(s.prefs.GetInt("LESSON_NUMBER"), 1);
    EXPECT_EQ(s.log, std::vector<std::string>{"2 1"});
    // 10 + 38 = 48 frames since the first press, so the ignored press must not restart the wait
    // either.
    s.Frames(38);
    EXPECT_EQ(s.scenes.back(), "TeacherStudents");
}

TEST(ListenAndPractiseMenu, ALoadThatFailsLeavesTheMenuTakingPressesAgain) {
    // The lesson scenes are not registered here, so the load that follows the fade cannot succeed.
    ListenPractiseStage s({}, test::Destinations::MenuOnly);
    s.Enter("ListenAndPractiseMenu");
    s.menu()->ShowLessonHolder(2);
    s.menu()->OnClickLesson(2);
    s.Frames(60);  // the load was asked for, and failed
    s.menu()->OnClickLesson(4);
    const std::vector<std::string> presses{"2 2", "2 4"};
    std::vector<std::string> logged;
    // A press is logged as "2 2", three characters long. Filtering by length keeps other lines in
    // the log out of the comparison.
    for (const std::string& line : s.log)
        if (line.size() == 3) logged.push_back(line);
    EXPECT_EQ(logged, presses);
    EXPECT_EQ(s.prefs.GetInt("LESSON_NUMBER"), 4);
    EXPECT_EQ(s.scenes, std::vector<std::string>{"ListenAndPractiseMenu"});
}

TEST(ListenAndPractiseMenu, TheFirstEntryShowsTheUnitListAtItsTopAndNoPanel) {
    ListenPractiseStage s;
    s.Enter("ListenAndPractiseMenu");
    s.Frames(60);
    EXPECT_TRUE(s.PanelClosed());
    EXPECT_FALSE(s.BackShown());
    // MenuScene leaves the list at 0.3, so a value of 1 has to come from the menu itself.
    EXPECT_FLOAT_EQ(s.menu()->panelUnit->verticalNormalizedPosition, 1);
    EXPECT_EQ(s.menu()->clickedUnit(), 0);
    // Entering the menu alone must not write the key, because a stored unit reopens its panel on
    // the next entry.
    EXPECT_FALSE(s.prefs.HasKey("SHOWN_UNIT"));
}

TEST(ListenAndPractiseMenu, OpeningAUnitRelabelsTheLessonsAndShowsBackOnceGrown) {
    ListenPractiseStage s;
    s.Enter("ListenAndPractiseMenu");
    s.menu()->ShowLessonHolder(3);
    EXPECT_EQ(s.UnitLabels(), std::vector<std::string>(6, "3"));
    EXPECT_EQ(s.prefs.GetInt("SHOWN_UNIT"), 3);
    // The growth ends around frame 30. The checks at 29 and 31 leave a frame on either side, so
    // they do not depend on the exact frame in which the tween finishes.
    s.Frames(29);
    EXPECT_FALSE(s.BackShown());
    s.Frames(2);
    EXPECT_TRUE(s.PanelShown());
    EXPECT_TRUE(s.BackShown());
    s.menu()->HideLessonHolder();
    // Back disappears in the same call that starts the hiding, while the box still needs its
    // frames to shrink.
    EXPECT_FALSE(s.BackShown());
    s.Frames(31);
    EXPECT_TRUE(s.PanelClosed());
    EXPECT_EQ(s.prefs.GetInt("SHOWN_UNIT"), 3);  // hiding keeps it
    EXPECT_EQ(s.menu()->clickedUnit(), 3);
}

// "SHOWN_UNIT" is outside input: any non-zero value reopens a panel with that number on
// its buttons, and its lessons lead nowhere.
TEST(ListenAndPractiseMenu, AnyStoredUnitReopensItsPanelAndUnknownOnesRouteNowhere) {
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    for (int32_t unit : {MIN, -1, 9, 1000000000, MAX}) {
        ListenPractiseStage s;
        // Stored before entering, because the menu decides on entry whether to reopen a panel.
        s.prefs.SetInt("SHOWN_UNIT", unit);
        s.Enter("ListenAndPractiseMenu");
        s.Frames(31);
        EXPECT_TRUE(s.PanelShown()) << unit;
        EXPECT_EQ(s.UnitLabels(), std::vector<std::string>(6, std::to_string(unit)));
        s.menu()->OnClickLesson(1);
        s.Frames(60);
        EXPECT_EQ(s.prefs.GetInt("UNIT_NUMBER"), unit);
        EXPECT_EQ(s.log.back(), std::to_string(unit) + " 1");
        EXPECT_EQ(s.rt.sceneName(), "ListenAndPractiseMenu") << unit;
    }
}

TEST(ListenAndPractiseMenu, TheLastUnitShownOpensAgainOnEveryEntryAndAfterARestart) {
    const auto file = std::filesystem::path(testing::TempDir()) / "lp_menu_prefs.json";
    // A file left behind by a run that stopped early would reopen a unit and spoil the start.
    std::filesystem::remove(file);
    {
        // The inner block destroys this stage before a second one opens the same file, which is
        // what makes the later part a restart.
        ListenPractiseStage s(file);
        s.Enter("ListenAndPractiseMenu");
        s.menu()->ShowLessonHolder(3);
        s.Frames(31);
        s.menu()->HideLessonHolder();
        s.Frames(31);
        s.menu()->OnClickHome();
        s.Frames(48);
        EXPECT_EQ(s.scenes.back(), "2_MainMenu");
        s.Enter("ListenAndPractiseMenu");
        // The unit and its labels are back after the first frame, while Back still waits for the
        // panel to grow.
        EXPECT_EQ(s.menu()->clickedUnit(), 3);
        EXPECT_EQ(s.UnitLabels(), std::vector<std::string>(6, "3"));
        EXPECT_FALSE(s.BackShown());
        s.Frames(31);
        EXPECT_TRUE(s.PanelShown());
        EXPECT_TRUE(s.BackShown());
    }
    ListenPractiseStage restarted(file);
    restarted.Enter("ListenAndPractiseMenu");
    restarted.Frames(31);
    EXPECT_TRUE(restarted.PanelShown());
    EXPECT_EQ(restarted.UnitLabels(), std::vector<std::string>(6, "3"));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace pw
