// The story and song hosts: which template each stored pair builds, where it goes and
// that an empty field or a pair without a row leaves a working empty stage.
#include <gtest/gtest.h>

#include <limits>

#include <map>

#include "listen_practise/songs_controller.h"
#include "listen_practise/story_controller.h"
#include "listen_practise_stage.h"

namespace pw {
namespace {

using test::ListenPractiseStage;
using test::Roots;

// Builds small scenes of a canvas and a host, then checks what the host puts under the canvas for
// a stored unit and lesson. HostStage registers a story scene and a song scene; a test calls Store
// first and then enters a scene, because the host works from the stored numbers. Each template
// carries its field's name, so the child names that Stage returns show which field was used. The
// tests share this path to cover the choice of template, its placement and the way back to the
// menu.
Template Named(std::string name) {
    auto root = std::make_shared<GameObject>(name);
    root->transform().localPosition = {10, 20, 0};
    root->AddChild(std::make_unique<GameObject>("Step"));
    return Template(std::move(name), std::move(root));
}

// A host scene: a canvas away from the origin and the host, every template field filled
// with a template named after its field unless `filled` is false.
template <class Host>
Roots HostScene(bool filled) {
    Roots roots;
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->transform().localPosition = {640, 360, 0};
    auto main = std::make_unique<GameObject>("Main");
    auto* host = main->AddComponent<Host>();
    // A borrowed pointer: moving the unique_ptr into roots below leaves the object where it is, so
    // it stays valid.
    host->canvas = canvas.get();
    // Each row holds a pointer to member, so the loop fills the fields that Table() lists without
    // naming them, and a new row needs no change here.
    if (filled)
        for (const auto& row : Host::Table())
            host->*row.tmpl = Named(std::string(row.field));
    roots.push_back(std::move(canvas));
    roots.push_back(std::move(main));
    return roots;
}

struct HostStage : ListenPractiseStage {
    explicit HostStage(bool filled = true) {
        // The builders are kept beyond this constructor, so they capture filled by value.
        rt.RegisterScene("ListenAndSayStory",
                         [filled] { return HostScene<StoryController>(filled); });
        rt.RegisterScene("SongsScene", [filled] { return HostScene<SongsController>(filled); });
    }
    void Store(int unit, int lesson) {
        prefs.SetInt("UNIT_NUMBER", unit);
        prefs.SetInt("LESSON_NUMBER", lesson);
    }
    // The names of the canvas's children once the scene has started.
    std::vector<std::string> Stage(std::string_view scene) {
        Enter(scene);
        std::vector<std::string> out;
        for (const auto& child : Find("/Canvas")->children())
            out.push_back(child->name());
        return out;
    }
};

TEST(LessonHosts, EachHostBuildsTheTemplateOfItsRowsAndNothingForOtherPairs) {
    // Spelled out by hand, because expectations taken from Host::Table() would only compare the
    // table with itself.
    const std::map<std::pair<int, int>, std::string> stories{
        {{1, 3}, "U1L3_HelloImAyeAye"},   {{1, 4}, "U1L4_GoodMorning"},
        {{1, 5}, "U1L5_WhatsYourName"},   {{1, 6}, "U1L6_HowAreYou"},
        {{2, 6}, "U2L6_TheNoisyAnimals"}, {{3, 6}, "U3L6_TheRedAnt"},
        {{4, 1}, "U4L1_TouchYourNose"},   {{4, 3}, "U4L3_TouchYourHead"},
        {{4, 5}, "U4L5_TouchYourKnee"},   {{5, 6}, "U5L6_DoYouLikeApples"},
        {{6, 5}, "U6L5_HowMany"},         {{7, 1}, "U7L1_StandUp"},
        {{7, 3}, "U7L3_TouchYourFriend"}, {{7, 5}, "U7L5_LookAllThePicture"},
        {{8, 1}, "U8L1_MyFamily"},        {{8, 3}, "U8L3_HisHerNameIs"},
        {{8, 4}, "U8L4_IHaveAAn"},        {{8, 5}, "U8L5_howOldAreYou"},
        {{8, 6}, "U8L6_ThisIsMyFamily"},
    };
    // The pair 5, 6 is in both maps under one name, so there the scene entered decides which host
    // builds it.
    const std::map<std::pair<int, int>, std::string> songs{
        {{4, 6}, "U4L6_HeadShoulderKneesToes"},
        {{5, 6}, "U5L6_DoYouLikeApples"},
        {{6, 6}, "U6L6_GiveMeSomeBananas"},
        {{7, 6}, "U7L6_ActionSong"},
    };
    HostStage s;
    // Zero is included as a number without rows. One stage serves all 63 pairs in both scenes, so
    // a child left over from an earlier entry would show up as well.
    for (int unit = 0; unit <= 8; ++unit) {
        for (int lesson = 0; lesson <= 6; ++lesson) {
            s.Store(unit, lesson);
            for (auto [scene, table] :
                 {std::pair{"ListenAndSayStory", &stories}, std::pair{"SongsScene", &songs}}) {
                auto it = table->find({unit, lesson});
                // The whole list is compared, so an extra child fails just as a missing one does.
                // Pair 4, 3 expects one name in the story scene and an empty list in the song
                // scene.
                auto expected = it == table->end() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{it->second};
                EXPECT_EQ(s.Stage(scene), expected) << scene << " " << unit << " " << lesson;
            }
        }
    }
    // Stored numbers are outside input: the extremes find no row either.
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    // Some pairs spoil just one number: stories have rows for lesson 3 and for unit 1, so a host
    // that matched on only one of the two would build something here.
    for (auto [unit, lesson] :
         {std::pair{MIN, 3}, {1, MIN}, {MAX, MAX}, {-1, -1}, {8, 1000000000}}) {
        s.Store(unit, lesson);
        EXPECT_EQ(s.Stage("ListenAndSayStory"), std::vector<std::string>{})
            << unit << " " << lesson;
        EXPECT_EQ(s.Stage("SongsScene"), std::vector<std::string>{}) << unit << " " << lesson;
    }
    // Every pair the menu sends to a host finds its row there.
    for (int unit = 1; unit <= 8; ++unit)
        for (int lesson = 1; lesson <= 6; ++lesson) {
            // This checks one direction only: pairs routed to other scenes are skipped, and a row
            // the menu does not route to is not reported.
            std::string_view scene = ListenAndPractiseMenu::RouteFor(unit, lesson);
            if (scene == "ListenAndSayStory") {
                EXPECT_TRUE(stories.count({unit, lesson}));
            }
            if (scene == "SongsScene") {
                EXPECT_TRUE(songs.count({unit, lesson}));
            }
        }
}

TEST(LessonHosts, TheInstanceKeepsItsLocalPlacementUnderTheCanvasAndIsFreshOnEveryEntry) {
    HostStage s;
    s.Store(7, 1);
    s.Enter("ListenAndSayStory");
    GameObject* story = s.rt.FindBehaviour<StoryController>()->story();
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->parent(), s.Find("/Canvas"));
    // The canvas stands at 640, 360, so an instance that kept its world position instead would
    // read -630, -340.
    EXPECT_EQ(story->transform().localPosition, (Vector3{10, 20, 0}));
    EXPECT_EQ(story->Path(), "/Canvas/U7L1_StandUp");
    story->Find("Step")->SetActive(false);  // as a story part-way through would be
    s.rt.FindBehaviour<StoryController>()->OnBackPressed();
    s.Frames(1);
    EXPECT_EQ(s.scenes.back(), "ListenAndPractiseMenu");
    s.Enter("ListenAndSayStory");
    // Looked up again by path, because story points into the scene that was left.
    EXPECT_TRUE(s.Find("/Canvas/U7L1_StandUp/Step")->activeSelf());
}

TEST(LessonHosts, AnEmptyTemplateLeavesAnEmptyStageWhoseBackLoadsTheMenuAtOnce) {
    HostStage s(false);
    // Pair 4, 6 has a song row but no story row, and 4, 3 the reverse, so each host meets both an
    // empty field and a pair without a row.
    for (auto [unit, lesson] : {std::pair{4, 6}, std::pair{4, 3}}) {
        s.Store(unit, lesson);
        EXPECT_TRUE(s.Stage("SongsScene").empty());
        s.rt.FindBehaviour<SongsController>()->OnBackPressed();
        // A single frame is enough for the change of scene; Back waits for no pause or fade here.
        s.Frames(1);
        EXPECT_EQ(s.scenes.back(), "ListenAndPractiseMenu");
        EXPECT_TRUE(s.Stage("ListenAndSayStory").empty());
        EXPECT_EQ(s.rt.FindBehaviour<StoryController>()->story(), nullptr);
        s.rt.FindBehaviour<StoryController>()->OnBackPressed();
        s.Frames(1);
        EXPECT_EQ(s.scenes.back(), "ListenAndPractiseMenu");
    }
    // Leaving through a host does not write this key, unlike leaving a dialogue, which stores 1.
    EXPECT_FALSE(s.prefs.HasKey("SHOW_UNIT"));
    EXPECT_TRUE(s.errors.empty());
}

// A lesson the course sends to a host under a template name the host has no field for
// gets a field of that name, which content fills and the host builds: adding a story
// needs no edit of the host. A lesson of another scene, or under a named field, adds none.
TEST(LessonHosts, ALessonUnderATemplateNameNoFieldHasGetsAFieldTheHostBuilds) {
    struct Host {
        Template U1L1_Named;
    };
    const LessonTemplateField<Host> fields[] = {{"U1L1_Named", &Host::U1L1_Named}};
    const CourseLesson lessons[] = {{1, 1, "Stories", "U1L1_Named"},
                                    {1, 2, "Stories", "U1L2_Added"},
                                    {1, 3, "Songs", "U1L3_Elsewhere"},
                                    {1, 4, "Stories"}};
    // Content binds each described field to the template of its own name.
    struct Binder : Describer, FieldContext {
        std::vector<std::string> names;
        void OnField(std::string_view name, FieldAccess& field) override {
            names.emplace_back(name);
            EXPECT_TRUE(field.FromJson(Json(name), *this));
        }
        GameObject* FindObject(std::string_view) override { return nullptr; }
        Template FindTemplate(std::string_view name) override { return Named(std::string(name)); }
    } binder;
    CourseTemplates more;
    more.Describe<Host>(binder, "Stories", fields, lessons);
    EXPECT_EQ(binder.names, std::vector<std::string>{"U1L2_Added"});

    ListenPractiseStage s;
    s.rt.RegisterScene("Stories", [] {
        Roots roots;
        roots.push_back(std::make_unique<GameObject>("Canvas"));
        return roots;
    });
    s.Enter("Stories");
    const Host host;
    GameObject* built =
        BuildLessonTemplate<Host>(host, fields, more, &lessons[1], s.Find("/Canvas"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Path(), "/Canvas/U1L2_Added");
    EXPECT_EQ(BuildLessonTemplate<Host>(host, fields, more, &lessons[2], s.Find("/Canvas")),
              nullptr);
    EXPECT_EQ(BuildLessonTemplate<Host>(host, fields, more, &lessons[3], s.Find("/Canvas")),
              nullptr);
}

}  // namespace
}  // namespace pw
