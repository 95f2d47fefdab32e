/*
 * Drives a LessonButtonLook through the stored SHOWN_UNIT number and reads the outcome from the
 * label and image it points at. One test runs it on a stage, a frame per stored value; the other
 * calls CheckContent on a bare component.
 */
#include "listen_practise/lesson_button_look.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "support/stage.h"

namespace pw {
namespace {

PictureRef Pic(const std::string& name) {
    return std::make_shared<Picture>(Picture{name, 8, 8});
}

// The button follows the unit the menu shows, whenever it changes, and keeps its look
// for a unit that is none.
TEST(LessonButtonLook, ShowsTheTitleAndPictureOfTheLessonInTheUnitShown) {
    test::Stage s;
    auto button = std::make_unique<GameObject>("BtnLesson3");
    auto label = std::make_unique<GameObject>("Label");
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<Label>();
    auto picture = std::make_unique<GameObject>("Picture");
    picture->AddComponent<RectTransform>();
    auto* image = picture->AddComponent<Image>();
    auto* look = button->AddComponent<LessonButtonLook>();
    // Moving the unique_ptr hands over ownership but not the object's address, so text and image
    // stay valid for the checks below.
    look->title = button->AddChild(std::move(label));
    look->picture = button->AddChild(std::move(picture));
    // Unit u sits at index u - 1, so unit 3 must show "title 3" from index 2.
    for (int u = 1; u <= 8; ++u) {
        look->titles.push_back("title " + std::to_string(u));
        look->pictures.push_back(Pic("pic" + std::to_string(u)));
    }
    s.rt.AddRoot(std::move(button));

    // Order matters: 0 and 9 follow 5 and so must still show 5, and the final 1 proves that the
    // button recovers.
    const std::pair<int, int> shown[] = {{3, 3}, {5, 5}, {0, 5}, {9, 5}, {1, 1}};
    for (auto [unit, expected] : shown) {
        SCOPED_TRACE(unit);
        s.prefs.SetInt("SHOWN_UNIT", unit);
        s.Frames(1);
        EXPECT_EQ(text->text, "title " + std::to_string(expected));
        ASSERT_TRUE(image->sprite);
        EXPECT_EQ(image->sprite->name, "pic" + std::to_string(expected));
    }
}

TEST(LessonButtonLook, SaysWhatItLacks) {
    LessonButtonLook look;
    // The one-entry titles and the empty pictures together count as a single problem.
    look.titles = {"one"};
    std::vector<std::string> problems;
    look.CheckContent(problems);
    EXPECT_EQ(problems.size(), 3u);  // no label, no image, not one entry a unit
}

}  // namespace
}  // namespace pw
