/*
 * Enters the main menu and checks when its elements move in, what its activity buttons send and
 * load, and that the music icon keeps to the mute setting. Most expected times are frame counts at
 * 1/60 s: 60 frames until the elements move, 48 from a press to the next scene.
 */
#include "startup/main_menu_manager.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "shared/global_const.h"
#include "startup_stage.h"

namespace pw {
namespace {

using test::StartupStage;

// Reads the states in the order of the manager's own list, so one comparison covers the number of
// elements as well as their states.
std::vector<ElementState> States(StartupStage& s) {
    std::vector<ElementState> out;
    for (AnimatedElement* e : s.rt.FindBehaviour<MainMenuManager>()->gAuis)
        out.push_back(e->state());
    return out;
}

using States3 = std::vector<ElementState>;
const States3 ALL_OUT(3, ElementState::Out);
const States3 ALL_MOVING_IN(3, ElementState::MovingIn);

TEST(MainMenuManager, EveryEntryWaitsASecondThenMovesEveryElementIn) {
    StartupStage s;
    AnimatedElement::SetAutoMoveIn(false);
    s.rt.RegisterScene("LearnAndPlay", [] {
        std::vector<std::unique_ptr<GameObject>> roots;
        roots.push_back(StartupStage::AudioService());  // a stand-in that leaves at once
        return roots;
    });
    s.StartApp("2_MainMenu");
    EXPECT_EQ(s.analytics, std::vector<std::string>{"MainMenu:Open"});
    // The first round follows the start of the app, the second a return to the menu, and both must
    // wait the full second.
    for (int round = 0; round < 2; ++round) {
        s.Frames(59);
        EXPECT_EQ(States(s), ALL_OUT) << round;
        s.Frames(1);  // one second after the start frame
        EXPECT_EQ(States(s), ALL_MOVING_IN) << round;
        s.rt.LoadScene("2_MainMenu");  // as an activity's home button does
        // One frame for the change of scene and one for the new menu's start, so the next round
        // counts its 59 frames from the same point as the first.
        s.Frames(1);
        s.Frames(1);
    }
}

TEST(MainMenuManager, ActivityButtonsSendTheirEventsAndChangeSceneThroughTheFade) {
    struct Case {
        void (MainMenuManager::*press)();
        const char* event;
        const char* scene;
    };
    for (const Case& c :
         {Case{&MainMenuManager::OnClickListenPractice, "MainMenu:ListenAndPractice",
               "ListenAndPractiseMenu"},
          Case{&MainMenuManager::OnClickLearnPlay, "MainMenu:LearnAndPlay", "LearnAndPlay"},
          Case{&MainMenuManager::OnClickPictionary, "MainMenu:Pictionary", "Pictionary"},
          Case{&MainMenuManager::OnClickAR, "MainMenu:AugmentedReality", "ARScene"}}) {
        StartupStage s;
        s.StartApp("2_MainMenu");
        s.Frames(10);  // within the first second, before the menu has moved in
        (s.rt.FindBehaviour<MainMenuManager>()->*c.press)();
        // The order matters: the button's own event goes out before the one that ends the menu.
        EXPECT_EQ(s.analytics,
                  (std::vector<std::string>{"MainMenu:Open", c.event, "MainMenu:End"}));
        EXPECT_EQ(s.rt.FindBehaviour<Fade>()->fadeDir(), 1);
        // The screen has cleared for only 10 frames at the press, yet the wait is still 48 frames,
        // since it is a fixed time and does not depend on the alpha.
        s.Frames(47);
        EXPECT_EQ(s.scenes.back(), "2_MainMenu");
        s.Frames(1);
        EXPECT_EQ(s.scenes.back(), c.scene);
    }
}

TEST(MainMenuManager, TheMusicButtonFollowsTheMuteAndTheBackKeyDoesNothing) {
    StartupStage s;
    s.StartApp();  // the service comes with the start-up screen
    // Muted before the menu is entered, so the new screen has to read the state as it starts and
    // not learn it from a click.
    AudioManager::Instance->SetMusicMute(true);
    s.rt.LoadScene("2_MainMenu");
    s.Frames(2);
    GameObject* icon = s.Find("/Main/BtnMusic/IconOff");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->activeSelf());
    s.rt.FindBehaviour<MainMenuManager>()->btnMusic->Click();
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_FALSE(AudioManager::IsMute());
    EXPECT_EQ(s.prefs.GetInt(GlobalConst::MUSIC_MUTE, 9), 0);

    // The same key quits the app on the start-up screen; here it must neither quit nor change the
    // scene.
    s.input.Next().keysDown.insert(Key::Escape);
    s.Frames(1);
    EXPECT_FALSE(s.rt.quitRequested());
    EXPECT_EQ(s.scenes.back(), "2_MainMenu");
}

}  // namespace
}  // namespace pw
