// The course table against the hosts it routes to and the pack it names folders of.
#include "shared/course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "listen_practise/songs_controller.h"
#include "listen_practise/story_controller.h"

namespace pw {
namespace {

// Whether a host describes a field `field`, as content binds its templates.
template <class Host>
bool HostHas(std::string_view field) {
    struct Names : Describer {
        std::vector<std::string> names;
        void OnField(std::string_view name, FieldAccess&) override { names.emplace_back(name); }
    } d;
    Host host;
    host.Describe(d);
    return std::find(d.names.begin(), d.names.end(), field) != d.names.end();
}

// A lesson the menu sends to a host names a template field that host has (one of its
// named ones, or one the course adds), and a story's folder is one of the built pack's.
TEST(Course, EveryLessonOfAHostNamesOneOfItsTemplatesAndAFolderOfThePack) {
    for (const CourseLesson& row : Course::Lessons()) {
        SCOPED_TRACE(std::to_string(row.unit) + " " + std::to_string(row.lesson));
        if (row.scene == Scenes::LISTEN_PRACTISE_STORIES) {
            EXPECT_TRUE(HostHas<StoryController>(row.story));
        }
        if (row.scene == Scenes::SONGS) {
            EXPECT_TRUE(HostHas<SongsController>(row.story));
        }
        if (row.behaviour.empty()) continue;
        EXPECT_EQ(Course::FolderOf(row.behaviour), row.folder);  // one lesson a behaviour
        EXPECT_TRUE(std::filesystem::is_directory(
            std::filesystem::path(PELLIWINK_TEST_CONTENT_DIR) / row.folder));
    }
    EXPECT_EQ(Course::Find(0, 1), nullptr);
    EXPECT_EQ(Course::Find(8, 7), nullptr);
    EXPECT_EQ(Course::Find(8, 6)->scene, Scenes::LISTEN_PRACTISE_STORIES);
}

}  // namespace
}  // namespace pw
