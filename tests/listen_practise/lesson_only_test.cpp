#include "listen_practise/lesson_only.h"

#include <gtest/gtest.h>

#include "support/stage.h"

namespace pw {
namespace {

// Created in each lesson of a shared screen, the object stays only in its own.
TEST(LessonOnly, KeepsItsObjectOnlyInItsLesson) {
    for (int lesson : {3, 5, 6}) {
        SCOPED_TRACE(lesson);
        test::Stage s;
        s.prefs.SetInt("LESSON_NUMBER", lesson);
        auto object = std::make_unique<GameObject>("CountingBoard");
        object->AddComponent<LessonOnly>()->lesson = 6;
        GameObject* board = s.rt.AddRoot(std::move(object));
        s.Frames(1);
        EXPECT_EQ(board->activeSelf(), lesson == 6);
    }
}

TEST(LessonOnly, SaysWhenItsLessonIsNoLesson) {
    LessonOnly only;
    std::vector<std::string> problems;
    only.CheckContent(problems);
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace pw
