// A small picture dictionary screen on the headless backend: the manager with its own
// audio source, a letter panel, the word list with its row, picture and tile templates,
// and an audio service with two effect sources. Voices come from a scratch pack that
// holds a clip of the asked length for each word a test names.
//
// The row template carries, like content may, a hidden child named "EntryText": rows
// copy it, and the highlight must leave it alone.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pictionary/pictionary_item.h"
#include "pictionary/pictionary_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/ui_system.h"
#include "shared/audio_manager.h"
#include "support/stage.h"
#include "support/test_assets.h"

namespace pw::test {

struct DictionaryStage : Stage {
    struct Setup {
        std::vector<std::string> words;       // the dictionary, in order
        std::map<std::string, double> clips;  // clip name -> seconds, in the pack
        std::vector<std::string> letters = {"A", "B"};
    };

    explicit DictionaryStage(Setup setup) : Stage({.tempPack = "pictionary"}) {
        for (const auto& [name, seconds] : setup.clips) {
            std::filesystem::path file = packDir / "pictionary" / (name + ".wav");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                << SilentWav(static_cast<uint32_t>(std::lround(seconds * 48000)));
        }
        rt.RegisterScene("2_MainMenu", [] { return std::vector<std::unique_ptr<GameObject>>{}; });

        auto service = std::make_unique<GameObject>("Audio");
        audioManager = service->AddComponent<AudioManager>();
        for (int i = 0; i < 2; ++i) {
            auto* source = service->AddComponent<AudioSource>();
            source->playOnAwake = false;
            audioManager->audioSourceSounds.push_back(source);
        }
        rt.AddRoot(std::move(service));

        auto root = std::make_unique<GameObject>("Pictionary");
        manager = root->AddComponent<PictionaryManager>();
        root->AddComponent<AudioSource>()->playOnAwake = false;
        for (const std::string& word : setup.words) {
            Pictionary& entry = manager->pictionries.emplace_back();
            entry.word = word;
            entry.image = PictureNamed("pics/" + word);
        }

        manager->canvasLetter = Ui(root.get(), "CanvasLetter", {1280, 720});
        manager->panelLetter = Ui(manager->canvasLetter, "PanelLetter", {1000, 500});
        Ui(manager->panelLetter, "Title", {400, 80})->AddComponent<Button>();
        for (const std::string& letter : setup.letters) {
            GameObject* button = Ui(manager->panelLetter, letter, {100, 100});
            button->AddComponent<Image>();
            button->AddComponent<Button>();
        }

        manager->canvasPlay = Ui(root.get(), "CanvasPlay", {1280, 720});
        manager->tmpChar =
            Ui(manager->canvasPlay, "TmpChar", {200, 100})->AddComponent<RichTextLabel>();
        manager->content = Ui(manager->canvasPlay, "Content", {1160, 600});
        manager->entry = Ui(manager->content, "Entry", {1160, 110});
        manager->entry->AddComponent<Image>();
        manager->entry->AddComponent<Button>();
        manager->entry->AddComponent<GridLayout>()->childAlignment = Alignment::MiddleLeft;
        manager->entry->AddComponent<PictionaryItem>();
        GameObject* inside = Ui(manager->entry, "EntryText", {96, 96});
        inside->AddComponent<Image>();
        inside->SetActive(false);

        GameObject* templates = Ui(manager->canvasPlay, "Templates", {0, 0});
        manager->entryImage = Ui(templates, "Picture", {96, 96});
        Ui(manager->entryImage, "ImgIcon", {90, 90})->AddComponent<Image>();
        manager->entryText = Ui(templates, "Tile", {96, 96});
        manager->entryText->AddComponent<Image>();
        Ui(manager->entryText, "TmpText", {96, 96})->AddComponent<RichTextLabel>();
        rt.AddRoot(std::move(root));
        rt.Frame(DT);
    }

    void Run(double seconds) {
        for (long n = std::lround(seconds / DT); n > 0; --n)
            rt.Frame(DT);
    }
    // Presses a letter button and lets the frame end, as the pupil would.
    void Choose(const std::string& letter) {
        manager->panelLetter->Find(letter)->GetComponent<Button>()->Click();
        rt.Frame(DT);
    }
    GameObject* Row(std::string_view word) const { return manager->content->Find(word); }
    void Touch(std::string_view word) const { Row(word)->GetComponent<Button>()->Click(); }

    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (const auto& child : manager->content->children())
            names.push_back(child->name());
        return names;
    }
    // The children of a row that are not the template's own hidden child.
    std::vector<GameObject*> Tiles(std::string_view word) const {
        std::vector<GameObject*> tiles;
        for (const auto& child : Row(word)->children())
            if (child->name() == "Tile") tiles.push_back(child.get());
        return tiles;
    }
    int Count(std::string_view line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }

    AudioManager* audioManager = nullptr;
    PictionaryManager* manager = nullptr;

  private:
    static GameObject* Ui(GameObject* parent, std::string name, Vector2 size) {
        auto child = std::make_unique<GameObject>(std::move(name));
        child->AddComponent<RectTransform>()->sizeDelta = size;
        return parent->AddChild(std::move(child));
    }
};

}  // namespace pw::test
