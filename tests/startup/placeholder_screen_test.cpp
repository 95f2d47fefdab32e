/*
 * Checks the screen that stands in for an activity: it shows the name of the scene it was loaded
 * as, and its home button returns to the main menu.
 */
#include "startup/placeholder_screen.h"

#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "startup_stage.h"

namespace pw {
namespace {

using test::StartupStage;

TEST(PlaceholderScreen, NamesItsActivityAndGoesHomeAtOnce) {
    StartupStage s;
    s.rt.RegisterScene("ARScene", [] {
        std::vector<std::unique_ptr<GameObject>> roots;
        auto main = std::make_unique<GameObject>("Main");
        auto* screen = main->AddComponent<PlaceholderScreen>();
        screen->title = main->AddComponent<Label>();
        roots.push_back(std::move(main));
        return roots;
    });
    s.StartApp("ARScene");
    auto* screen = s.rt.FindBehaviour<PlaceholderScreen>();
    EXPECT_EQ(screen->title->text, "ARScene");
    screen->OnClickHome();
    // A single frame is enough, unlike the main menu's buttons, which wait 48 frames for the fade.
    s.Frames(1);
    EXPECT_EQ(s.scenes, (std::vector<std::string>{"ARScene", "2_MainMenu"}));
}

}  // namespace
}  // namespace pw
