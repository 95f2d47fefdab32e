/*
 * Checks that the mute toggles in the settings panel, the music button and the audio service agree
 * whichever of them is used. A toggle reaches the service through a stored call, and
 * SettingsMuteToggle carries the service's state back to the toggle, so each click is followed by
 * one frame before the results are read.
 */
#include "startup/settings_mute_toggle.h"

#include <gtest/gtest.h>

#include "startup_stage.h"

namespace pw {
namespace {

using test::StartupStage;

// The settings panel's two toggles, wired by content to the audio service.
TEST(SettingsMuteToggle, TogglesShowTheServiceAndKeepTheMusicButtonInStep) {
    StartupStage s;
    s.rt.RegisterScene("1_Loading", [] {
        auto roots = StartupStage::LoadingScene();
        GameObject* main = roots[1].get();
        for (AudioChannel channel : {AudioChannel::Music, AudioChannel::Sound}) {
            auto object =
                std::make_unique<GameObject>(channel == AudioChannel::Music ? "Music" : "Sound");
            auto* toggle = object->AddComponent<Toggle>();
            PersistentCall call;
            // The call names its component and operation as text, the way scene content does, and
            // targets the audio service, the first root of LoadingScene.
            call.SetTarget(roots[0].get());
            call.component = "AudioManager";
            call.operation = channel == AudioChannel::Music ? "SetMusicMute" : "SetSoundMute";
            toggle->onValueChanged.push_back(call);
            auto* sync = object->AddComponent<SettingsMuteToggle>();
            sync->channel = channel;
            sync->btnMusic = main->GetComponent<LoadingManager>()->btnMusic;
            // The toggle sits in a closed popup, which doesn't matter here because the test clicks
            // it directly instead of through the pointer.
            main->Find("PanelSetting/Box")->AddChild(std::move(object));
        }
        return roots;
    });
    s.StartApp();
    s.Frames(1);
    auto* music = s.Find("/Main/PanelSetting/Box/Music")->GetComponent<Toggle>();
    auto* sound = s.Find("/Main/PanelSetting/Box/Sound")->GetComponent<Toggle>();
    GameObject* icon = s.Find("/Main/BtnMusic/IconOff");

    music->Click();
    s.Frames(1);
    EXPECT_TRUE(AudioManager::IsMute());
    EXPECT_TRUE(icon->activeSelf());

    s.rt.FindBehaviour<LoadingManager>()->btnMusic->Click();  // unmutes
    s.Frames(1);
    // The toggle was switched on by its own click, so it can be off now only by following the
    // service.
    EXPECT_FALSE(music->isOn);
    EXPECT_FALSE(icon->activeSelf());

    sound->Click();
    s.Frames(1);
    EXPECT_TRUE(sound->isOn);
    for (AudioSource* source : AudioManager::Instance->audioSourceSounds)
        EXPECT_TRUE(source->mute);
    // The stage must have recorded no error, including while the text-named calls were carried
    // out.
    EXPECT_TRUE(s.errors.empty());
}

}  // namespace
}  // namespace pw
