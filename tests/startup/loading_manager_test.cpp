/*
 * Runs the start-up screen and checks its manager: the caution and terms panels, the other panels,
 * the keys, the music button and the way to the main menu. StartApp enters the scene; the tests
 * then press buttons or call their handlers and run frames until the result is due. A panel takes
 * 30 frames, half a second, to open or to close. To test what outlasts a run, a first stage is
 * destroyed and a second one opened on the same preferences file.
 */
#include "startup/loading_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/input/input.h"
#include "shared/global_const.h"
#include "startup_stage.h"

namespace pw {
namespace {

using test::StartupStage;

constexpr const char* CAUTION = "/Main/PanelCaution";
constexpr const char* TERMS = "/Main/PanelTerms";

// The process id keeps test runs at the same time apart, and a file left by an earlier run is
// removed so that the preferences start empty. Removing a file that is not there is no error.
std::filesystem::path TempPrefs(const char* name) {
    auto file = std::filesystem::temp_directory_path() /
                (std::string("pw_") + name + "_" + std::to_string(::getpid()) + ".prefs");
    std::filesystem::remove(file);
    return file;
}

// Looks the manager up at each call, because entering the scene again builds a new one.
LoadingManager* Manager(StartupStage& s) {
    return s.rt.FindBehaviour<LoadingManager>();
}

TEST(LoadingManager, StartSetsTheScreenUpAndOpensTheCaution) {
    StartupStage s;
    s.StartApp();
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_TRUE(s.Find("/Main/PanelStart")->activeSelf());
    EXPECT_TRUE(GameData::IsCautionDisplayed);
    // The dimmer is on at once, while the panel itself counts as shown only after its 30 frames of
    // opening.
    EXPECT_TRUE(s.Find("/Main/PanelCaution/Dimmer")->activeSelf());
    EXPECT_FALSE(LogConsole::ButtonShown());
    EXPECT_EQ(s.analytics, std::vector<std::string>{"Loading:Open"});
    EXPECT_FALSE(s.Find("/Main/BtnMusic/IconOff")->activeSelf());

    AudioSource* music = AudioManager::Instance->audioSourceMusic;
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->clip()->name, "music/background");
    s.Frames(30);
    EXPECT_TRUE(s.Shown(CAUTION));
    EXPECT_TRUE(s.Closed(TERMS));
}

// Closing the terms with the toggle on stores the acknowledgement; with it off nothing
// is stored and the next run shows the terms after the caution again.
TEST(LoadingManager, TermsFollowTheCautionUntilAcknowledged) {
    for (const bool ticked : {true, false}) {
        const auto file = TempPrefs("terms");
        {
            // The inner block destroys the first run before the second opens the file, so only
            // what was stored can pass between them.
            StartupStage s(file);
            s.StartApp();
            s.Frames(30);
            Manager(s)->OnClickCloseCaution();
            s.Frames(29);
            EXPECT_TRUE(s.Closed(TERMS));  // waits for the caution to shrink away
            // The 30th frame ends the caution's closing and opens the terms in the same step;
            // their dimmer is already on, and the panel needs another 30 frames.
            s.Frames(1);
            EXPECT_TRUE(s.Closed(CAUTION));
            EXPECT_TRUE(s.Find("/Main/PanelTerms/Dimmer")->activeSelf());
            s.Frames(30);
            EXPECT_TRUE(s.Shown(TERMS));

            Manager(s)->toggleParentalDialog->SetIsOn(ticked);
            Manager(s)->OnClickCloseTerms();
            s.Frames(30);
            EXPECT_TRUE(s.Closed(TERMS));
            EXPECT_EQ(s.prefs.HasKey(GlobalConst::PARENTAL_MESSAGE), ticked);
        }
        {
            StartupStage s(file);
            s.StartApp();
            s.Frames(30);
            EXPECT_TRUE(s.Shown(CAUTION)) << "ticked " << ticked;
            Manager(s)->OnClickCloseCaution();
            // 30 frames for the caution to close and 30 for the terms to open, so terms that are
            // not shown here are really left out and not just late.
            s.Frames(60);
            EXPECT_EQ(s.Shown(TERMS), !ticked) << "ticked " << ticked;
        }
        std::filesystem::remove(file);
    }
}

TEST(LoadingManager, TheCautionShowsOncePerRunAndEachPanelOpensAndCloses) {
    StartupStage s;
    s.StartApp();
    s.rt.LoadScene("1_Loading");  // entering the start-up screen again in the same run
    // Long enough for the change of scene and a panel's 30 frames of opening, so a caution still
    // closed was not opened again.
    s.Frames(31);
    EXPECT_TRUE(s.Closed(CAUTION));

    LoadingManager* m = Manager(s);
    // Pairs of member functions let one loop open and close three panels that differ only in
    // handlers and path.
    struct Case {
        void (LoadingManager::*open)();
        void (LoadingManager::*close)();
        const char* path;
    };
    for (const Case& c : {Case{&LoadingManager::OnClickSetting,
                               &LoadingManager::OnClickCloseSetting, "/Main/PanelSetting"},
                          Case{&LoadingManager::OnClickAboutUs,
                               &LoadingManager::OnClickCloseAboutUs, "/Main/PanelAboutUs"},
                          Case{&LoadingManager::OnClickHowToPlay,
                               &LoadingManager::OnClickCloseHowToPlay, "/Main/PanelHowTo"}}) {
        (m->*c.open)();
        s.Frames(30);
        EXPECT_TRUE(s.Shown(c.path)) << c.path;
        (m->*c.close)();
        s.Frames(30);
        EXPECT_TRUE(s.Closed(c.path)) << c.path;
    }
}

TEST(LoadingManager, KeysQuitAndSwitchTheLogConsoleWhateverIsOpen) {
    StartupStage s;
    s.StartApp();
    Manager(s)->OnClickSetting();
    // Next() fills the input of the coming frame, so each key press is followed by exactly one
    // frame. The settings panel opened above must not hold the keys back.
    s.input.Next().keysDown.insert(Key::S);
    s.Frames(1);
    EXPECT_TRUE(LogConsole::ButtonShown());
    s.input.Next().keysDown.insert(Key::C);
    s.Frames(1);
    EXPECT_FALSE(LogConsole::ButtonShown());
    EXPECT_FALSE(s.rt.quitRequested());
    s.input.Next().keysDown.insert(Key::Escape);
    s.Frames(1);
    EXPECT_TRUE(s.rt.quitRequested());
}

TEST(LoadingManager, TestingContentShowsTheConsoleButtonFromTheStart) {
    StartupStage s;
    // Registers the scene again before the app starts, so that the flag is already set when the
    // manager starts. The manager sits on the second root.
    s.rt.RegisterScene("1_Loading", [] {
        auto roots = StartupStage::LoadingScene();
        roots[1]->GetComponent<LoadingManager>()->isTesting = true;
        return roots;
    });
    s.StartApp();
    EXPECT_TRUE(LogConsole::ButtonShown());
}

TEST(LoadingManager, MusicButtonMutesAndTheMuteSurvivesARestart) {
    const auto file = TempPrefs("music");
    {
        StartupStage s(file);
        s.StartApp();
        Manager(s)->btnMusic->Click();
        EXPECT_TRUE(AudioManager::IsMute());
        EXPECT_TRUE(AudioManager::Instance->audioSourceMusic->mute);
        // Muting silences the source but does not stop it.
        EXPECT_TRUE(AudioManager::Instance->IsMusicPlaying());
        EXPECT_TRUE(s.Find("/Main/BtnMusic/IconOff")->activeSelf());
        EXPECT_EQ(s.prefs.GetInt(GlobalConst::MUSIC_MUTE), 1);
    }
    {
        StartupStage s(file);
        s.StartApp();
        // Checked before any click: the second run takes the mute from the file alone, and the
        // icon agrees with it.
        EXPECT_TRUE(AudioManager::Instance->audioSourceMusic->mute);
        EXPECT_TRUE(s.Find("/Main/BtnMusic/IconOff")->activeSelf());
        Manager(s)->btnMusic->Click();
        EXPECT_FALSE(s.Find("/Main/BtnMusic/IconOff")->activeSelf());
        // The default of 9 tells a stored 0 from a key that is missing.
        EXPECT_EQ(s.prefs.GetInt(GlobalConst::MUSIC_MUTE, 9), 0);
    }
    std::filesystem::remove(file);
}

TEST(LoadingManager, StartTwiceDuringTheWaitLoadsTheMainMenuOnce) {
    StartupStage s;
    s.StartApp();
    Manager(s)->OnClickStart();
    // The second press comes 20 frames into the 48-frame wait. It sends its event again but does
    // not restart the wait: 20 + 27 + 1 = 48 frames after the first press the scene changes.
    s.Frames(20);
    Manager(s)->OnClickStart();
    EXPECT_EQ(s.analytics,
              (std::vector<std::string>{"Loading:Open", "Loading:End", "Loading:End"}));
    s.Frames(27);
    EXPECT_EQ(s.scenes, std::vector<std::string>{"1_Loading"});
    s.Frames(1);  // 0.8 s after the first press
    // A wait of the second press's own would end within these frames and show up as another load.
    s.Frames(120);
    EXPECT_EQ(s.scenes, (std::vector<std::string>{"1_Loading", "2_MainMenu"}));
    // The music service came along and still plays.
    ASSERT_NE(AudioManager::Instance, nullptr);
    EXPECT_TRUE(AudioManager::Instance->IsMusicPlaying());
}

}  // namespace
}  // namespace pw
