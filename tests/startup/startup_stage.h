// The start-up screen and the main menu built in code, small versions of the pack's
// scenes, on a headless stage with tweens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animated_element.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "shared/audio_manager.h"
#include "shared/fade.h"
#include "shared/game_data.h"
#include "shared/music_button.h"
#include "shared/shared_stage.h"
#include "startup/animated_ui.h"
#include "startup/loading_manager.h"
#include "startup/main_menu_manager.h"

namespace pw::test {

// Registers code-built versions of the loading scene and the main menu under the names the app
// loads them by, plus four further names as empty scenes, so that a change to one of those finds a
// registered scene. The builders are static and make new root objects on each call, so two loads
// share no objects. StartApp resets the caution flag, loads a scene and runs one frame; after that
// Find, Shown and Closed look at the live objects by path. The object names the builders use are
// therefore part of what tests depend on: Shown and Closed need children called Box and Dimmer
// under each popup.
struct StartupStage : SharedStage {
    explicit StartupStage(std::filesystem::path prefsFile = {})
        : SharedStage(std::move(prefsFile)) {
        rt.RegisterScene("1_Loading", [] { return LoadingScene(); });
        rt.RegisterScene("2_MainMenu", [] { return MainMenuScene(); });
        for (const char* name : {"ListenAndPractiseMenu", "LearnAndPlay", "Pictionary", "ARScene"})
            rt.RegisterScene(name, [] { return std::vector<std::unique_ptr<GameObject>>{}; });
    }

    // A popup: its root carries the AnimatedUI, with a dimmer and a box as children.
    static std::unique_ptr<GameObject> Popup(std::string name) {
        auto root = std::make_unique<GameObject>(std::move(name));
        auto* popup = root->AddComponent<AnimatedUI>();
        auto dimmer = std::make_unique<GameObject>("Dimmer");
        popup->imgDimmer = dimmer->AddComponent<Image>();
        popup->imgDimmer->color = {0, 0, 0, 1};
        auto box = std::make_unique<GameObject>("Box");
        box->SetActive(false);  // a popup opens its box itself
        // The raw pointer is taken before the box moves into the tree. Moving a unique_ptr hands
        // over ownership and leaves the object where it is, so the address stays good while the
        // root lives.
        popup->box = box.get();
        root->AddChild(std::move(dimmer));
        root->AddChild(std::move(box));
        return root;
    }

    static std::unique_ptr<GameObject> MusicButtonObject() {
        auto button = std::make_unique<GameObject>("BtnMusic");
        button->AddComponent<Button>();
        // AddChild takes ownership and gives back the plain pointer, which is how the icon can be
        // wired up after it has been handed over.
        GameObject* iconOff = button->AddChild(std::make_unique<GameObject>("IconOff"));
        button->AddComponent<MusicButton>()->iconOff = iconOff;
        return button;
    }

    // Music source and sound sources all sit on one object as separate components of the same
    // type, so the manager is told which is which through its fields.
    static std::unique_ptr<GameObject> AudioService() {
        auto object = std::make_unique<GameObject>("Audio");
        auto* service = object->AddComponent<AudioManager>();
        service->audioSourceMusic = object->AddComponent<AudioSource>();
        // Switched off so that the music source does not start by itself when the scene loads.
        service->audioSourceMusic->playOnAwake = false;
        for (int i = 0; i < 4; ++i)
            service->audioSourceSounds.push_back(object->AddComponent<AudioSource>());
        service->clipClick = Silence(0.1, "sounds/click");
        return object;
    }

    static std::vector<std::unique_ptr<GameObject>> LoadingScene() {
        std::vector<std::unique_ptr<GameObject>> roots;
        roots.push_back(AudioService());
        auto main = std::make_unique<GameObject>("Main");
        main->AddComponent<Fade>();
        auto* manager = main->AddComponent<LoadingManager>();
        manager->clipBg = Silence(2.0, "music/background");
        auto start = std::make_unique<GameObject>("PanelStart");
        // Starts inactive, so a test that finds it active knows something switched it on.
        start->SetActive(false);
        manager->panelStart = main->AddChild(std::move(start));
        manager->panelSetting = main->AddChild(Popup("PanelSetting"));
        manager->panelTerms = main->AddChild(Popup("PanelTerms"));
        manager->panelAboutUs = main->AddChild(Popup("PanelAboutUs"));
        manager->panelHowTo = main->AddChild(Popup("PanelHowTo"));
        manager->panelCaution = main->AddChild(Popup("PanelCaution"));
        auto toggle = std::make_unique<GameObject>("ToggleParental");
        manager->toggleParentalDialog = toggle->AddComponent<Toggle>();
        // The toggle goes inside the terms popup's box, so panelTerms must be built first. The box
        // is inactive at this point, which means Find has to reach inactive children too.
        manager->panelTerms->Find("Box")->AddChild(std::move(toggle));
        manager->btnMusic = main->AddChild(MusicButtonObject())->GetComponent<Button>();
        // The move leaves `main` null, so every child must be attached before this line; `manager`
        // still points to the component, now owned through the list.
        roots.push_back(std::move(main));
        return roots;
    }

    // Builds no audio service, unlike the loading scene, so a test that starts here gets no
    // AudioManager from this builder.
    static std::vector<std::unique_ptr<GameObject>> MainMenuScene() {
        std::vector<std::unique_ptr<GameObject>> roots;
        auto main = std::make_unique<GameObject>("Main");
        main->AddComponent<Fade>();
        auto* manager = main->AddComponent<MainMenuManager>();
        // The order of the names is the order of gAuis: index 0 is Title, 1 is BtnListen and 2 is
        // BtnLearn.
        for (const char* name : {"Title", "BtnListen", "BtnLearn"}) {
            auto element = std::make_unique<GameObject>(name);
            element->AddComponent<RectTransform>();
            element->AddComponent<Image>();
            manager->gAuis.push_back(element->AddComponent<AnimatedElement>());
            main->AddChild(std::move(element));
        }
        manager->btnMusic = main->AddChild(MusicButtonObject())->GetComponent<Button>();
        roots.push_back(std::move(main));
        return roots;
    }

    // A new run of the app on this runtime: the caution flag starts false again.
    void StartApp(std::string_view scene = "1_Loading") {
        // The flag does not belong to a scene object, so loading a scene does not reset it, and a
        // value left by an earlier test in the same process would carry over.
        GameData::IsCautionDisplayed = false;
        rt.LoadSceneNow(scene);
        Frames(1);
    }

    GameObject* Find(std::string_view path) const { return rt.FindObject(path); }
    // Looks at the x scale alone, with a little slack for a tween that ends near 1. A path without
    // a box gives false. A box half way, at 0.5 say, is neither Shown nor Closed.
    bool Shown(std::string_view popupPath) const {
        GameObject* box = Find(std::string(popupPath) + "/Box");
        return box && box->transform().localScale.x > 0.99f;
    }
    // Stricter than Shown: the scale must be exactly zero on all three axes and the dimmer must be
    // switched off, so a popup that is still shrinking does not count. A popup with a Box must
    // also have a Dimmer.
    bool Closed(std::string_view popupPath) const {
        GameObject* box = Find(std::string(popupPath) + "/Box");
        return box && box->transform().localScale == Vector3{0, 0, 0} &&
               !Find(std::string(popupPath) + "/Dimmer")->activeSelf();
    }
};

}  // namespace pw::test
