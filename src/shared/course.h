// The course: the lesson menu's 8 units of 6 lessons and what each lesson opens, in one
// table that the menu, the story and song hosts and the stories all read.
//
// A row: unit, lesson, the scene the menu opens; for a story or a song, also the name of
// the template the scene's host instantiates (its field in StoryController or
// SongsController, a name content binds), the story behaviour on that template, and the
// lesson's folder of pictures and clips, which that behaviour reads. Adding a story
// touches its row here, its own files and its content (content/README.md says how).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shared/scenes.h"

namespace pw {

struct CourseLesson {
    int32_t unit = 0;
    int32_t lesson = 0;
    std::string_view scene;           // what the menu opens
    std::string_view story = {};      // the host's template; empty: the scene is the lesson
    std::string_view behaviour = {};  // the type of the story behaviour in that template
    std::string_view folder = {};     // its resources, ending in "/"
};

struct Course {
    Course() = delete;

    static constexpr int UNITS = 8;
    static constexpr int LESSONS = 6;

    // The row of (unit, lesson); null outside the course.
    static const CourseLesson* Find(int32_t unit, int32_t lesson);
    // The folder of the lesson whose story behaviour is `behaviour`; empty for none.
    static std::string_view FolderOf(std::string_view behaviour);
    static const std::array<CourseLesson, UNITS * LESSONS>& Lessons();
};

}  // namespace pw
