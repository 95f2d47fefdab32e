// A small Learn & Play screen on the headless backend: the manager with its own audio
// source, the trophy counter, the question panel, three options, three stars, the big
// trophy, home and music buttons, and an audio service with two effect sources. Voices
// come from a scratch pack that holds the clips a test asks for.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "learn_play/learn_and_play_manager.h"
#include "learn_play/option_scripts.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/ui_system.h"
#include "shared/audio_manager.h"
#include "shared/home_button.h"
#include "shared/music_button.h"
#include "support/stage.h"
#include "support/test_assets.h"

namespace pw::test {

// The constructor builds and wires the whole screen but runs no frame in its body; a test then
// moves time with Run() or PressKey() and reads the state through the small queries below.
struct QuizStage : Stage {
    struct Setup {
        std::string sentences;
        std::vector<std::string> pictures;  // resource paths
        std::vector<std::string> voices;    // sentences that have a clip in the pack
        bool startMuted = false;
    };

    // Order matters: the clips and the mute setting are stored before any component here exists,
    // the audio service joins the runtime before the quiz, and the quiz joins last, with its
    // fields set.
    explicit QuizStage(Setup setup) : Stage({.tempPack = "quiz", .seed = 11}) {
        for (const std::string& sentence : setup.voices) {
            // OptionScripts itself gives the path, so the file name follows the rule the options
            // use for their sentences. A sentence left out of voices gets no file, which lets a
            // test set up a missing clip.
            std::filesystem::path file = packDir / (OptionScripts::ClipPath(sentence) + ".wav");
            std::filesystem::create_directories(file.parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement.
            std::ofstream(file, std::ios::binary) << SilentWav(4800);
        }
        rt.RegisterScene("2_MainMenu", [] { return std::vector<std::unique_ptr<GameObject>>{}; });
        prefs.SetInt("MusicMute", setup.startMuted ? 1 : 0);

        auto service = std::make_unique<GameObject>("Audio");
        audioManager = service->AddComponent<AudioManager>();
        for (int i = 0; i < 2; ++i) {
            auto* source = service->AddComponent<AudioSource>();
            source->playOnAwake = false;
            audioManager->audioSourceSounds.push_back(source);
        }
        audioManager->clipCorrect = Silence(0.5, "sounds/correct");
        audioManager->clipWrong = Silence(0.5, "sounds/wrong");
        // Only the ownership moves: the object stays where it is, so audioManager still points at
        // it.
        rt.AddRoot(std::move(service));

        auto root = std::make_unique<GameObject>("Quiz");
        manager = root->AddComponent<LearnAndPlayManager>();
        voice = root->AddComponent<AudioSource>();
        voice->playOnAwake = false;
        auto text = std::make_shared<TextAsset>();
        text->name = "quiz/sentences";
        text->text = setup.sentences;
        manager->textAssetSentences = text;
        for (const std::string& path : setup.pictures)
            manager->spriteList.push_back(PictureNamed(path));

        GameObject* canvas = Ui(root.get(), "Canvas", {1280, 720});
        manager->panelTrophy = Ui(canvas, "PanelTrophy", {240, 110}, {500, 300});
        landing = Ui(manager->panelTrophy, "ImgTrophy", {90, 90}, {-60, 0});
        // TrophyText() finds this child by its name, so the two strings must stay the same.
        Ui(manager->panelTrophy, "TmpTrophyCount", {100, 90})->AddComponent<RichTextLabel>();
        manager->panelQuestion = Ui(canvas, "PanelQuestion", {500, 500}, {-300, 0});
        GameObject* question = Ui(manager->panelQuestion, "ImgQuestion", {440, 440});
        icon = Ui(question, "ImgIcon", {400, 400})->AddComponent<Image>();
        cover = Ui(question, "ImgCover", {440, 440});
        manager->panelAnswer = Ui(canvas, "PanelAnswer", {500, 500}, {300, 0});
        for (int i = 0; i < 3; ++i) {
            // The y positions are 165, 0 and -165; with a height of 140 that leaves gaps of 25.
            // All three start at x 500, the coordinate that Anchored() reads.
            GameObject* o = Ui(manager->panelAnswer, "Option" + std::to_string(i + 1), {460, 140},
                               {500, 165.0f - 165.0f * static_cast<float>(i)});
            o->AddComponent<Image>();
            o->AddComponent<Button>();
            auto* option = o->AddComponent<OptionScripts>();
            option->tmpSentence = Ui(o, "TmpSentence", {300, 120})->AddComponent<RichTextLabel>();
            option->btnPlaySound = Ui(o, "BtnPlaySound", {100, 100})->AddComponent<Button>();
            options.push_back(option);
        }
        for (int i = 0; i < 3; ++i) {
            GameObject* star = Ui(canvas, "Star" + std::to_string(i), {96, 96});
            // Off from the start, so ActiveStars() begins at 0 and counts those switched on since.
            star->SetActive(false);
            manager->imgStars.push_back(star->AddComponent<Image>());
        }
        trophy = Ui(canvas, "RtTrophy", {360, 360});
        trophy->AddComponent<Image>();
        manager->rtTrophy = trophy->GetComponent<RectTransform>();
        manager->btnHome = Ui(canvas, "BtnHome", {100, 100})->AddComponent<Button>();
        manager->btnHome->gameObject()->AddComponent<HomeButton>();
        manager->btnMusic = Ui(canvas, "BtnMusic", {100, 100})->AddComponent<Button>();
        imgOff = Ui(manager->btnMusic->gameObject(), "ImgOff", {70, 70});
        manager->btnMusic->gameObject()->AddComponent<MusicButton>()->iconOff = imgOff;
        rt.AddRoot(std::move(root));
    }

    // Runs frames for `seconds` of frame time.
    void Run(double seconds) {
        // Rounds to the nearest frame, because the division may come out just under a whole number
        // and a plain cast would then lose a frame. With a DT of 1/60, 0.5 seconds are 30 frames;
        // zero or less runs none.
        for (long n = std::lround(seconds / DT); n > 0; --n)
            rt.Frame(DT);
    }
    void PressKey(Key key) {
        // The key belongs to the coming input, so the frame that reads it is run right after.
        input.Next().keysDown.insert(key);
        rt.Frame(DT);
    }

    // Compares with the manager's present sentence, so the pointer is right only for the question
    // now up; ask again after the next one. Null if no option matches.
    OptionScripts* CorrectOption() const {
        for (OptionScripts* o : options)
            if (o->sentence() == manager->correctSentence()) return o;
        return nullptr;
    }
    OptionScripts* WrongOption() const {
        for (OptionScripts* o : options)
            if (o->sentence() != manager->correctSentence()) return o;
        return nullptr;
    }
    // Takes no null: check the result of CorrectOption() or WrongOption() first.
    static Button& ButtonOf(OptionScripts* option) { return *option->GetComponent<Button>(); }

    float Anchored(OptionScripts* option) const {
        auto* rect = option->GetComponent<RectTransform>();
        // anchoredPosition is a plain field that a read does not refresh, so Sync() has to come
        // first.
        rect->Sync();
        return rect->anchoredPosition.x;
    }
    std::string TrophyText() const {
        return manager->panelTrophy->Find("TmpTrophyCount")->GetComponent<RichTextLabel>()->text;
    }
    // Counts the log lines equal to the given one, not those that merely contain it.
    int Count(std::string_view line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    int ActiveStars() const {
        int n = 0;
        for (Image* star : manager->imgStars)
            n += star->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    // Borrowed pointers: the objects belong to the trees handed to rt, and a pointer is dead once
    // its tree is destroyed.
    AudioManager* audioManager = nullptr;
    LearnAndPlayManager* manager = nullptr;
    AudioSource* voice = nullptr;
    std::vector<OptionScripts*> options;
    Image* icon = nullptr;
    GameObject* cover = nullptr;
    GameObject* trophy = nullptr;
    GameObject* landing = nullptr;
    GameObject* imgOff = nullptr;

  private:
    // AddChild() takes the child over and returns a plain pointer to it, so callers never own what
    // they get. The RectTransform goes on before any component a caller adds.
    static GameObject* Ui(GameObject* parent, std::string name, Vector2 size, Vector2 at = {}) {
        auto child = std::make_unique<GameObject>(std::move(name));
        auto* rect = child->AddComponent<RectTransform>();
        rect->sizeDelta = size;
        rect->anchoredPosition = at;
        return parent->AddChild(std::move(child));
    }
};

}  // namespace pw::test
