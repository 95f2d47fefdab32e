// The lesson menu, the two hosts and the alphabet song built in code, small versions of
// the pack's scenes, on a headless stage with tweens. Every other scene the menu leads
// to is an empty stand-in, so that a test sees which scene loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "listen_practise/listen_and_practise_menu.h"
#include "platform/anim/tween_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_rect.h"
#include "shared/fade.h"
#include "shared/shared_stage.h"
#include "startup/animated_ui.h"

namespace pw::test {

using Roots = std::vector<std::unique_ptr<GameObject>>;

// Which scenes besides the menu the runtime knows: MenuOnly stands for a pack that
// lacks the lesson scenes.
enum class Destinations { StandIns, MenuOnly };

struct ListenPractiseStage : SharedStage {
    explicit ListenPractiseStage(std::filesystem::path prefsFile = {},
                                 Destinations destinations = Destinations::StandIns)
        : SharedStage(std::move(prefsFile)) {
        rt.RegisterScene("ListenAndPractiseMenu", [] { return MenuScene(); });
        if (destinations == Destinations::StandIns)
            for (const char* name : {"2_MainMenu", "SongPlay", "ListenAndSayStory", "SongsScene",
                                     "LettersOfTheWeek", "TeacherStudents"})
                rt.RegisterScene(name, [] { return Roots{}; });
    }

    // The lesson panel: a popup whose box holds six lesson buttons and the close button.
    static std::unique_ptr<GameObject> LessonPanel() {
        auto root = std::make_unique<GameObject>("PanelLesson");
        auto* popup = root->AddComponent<AnimatedUI>();
        auto dimmer = std::make_unique<GameObject>("Dimmer");
        popup->imgDimmer = dimmer->AddComponent<Image>();
        auto box = std::make_unique<GameObject>("Box");
        popup->box = box.get();
        root->AddChild(std::move(dimmer));
        GameObject* inBox = root->AddChild(std::move(box));
        auto holder = std::make_unique<GameObject>("LessonsHolder");
        for (int lesson = 1; lesson <= 6; ++lesson) {
            auto button = std::make_unique<GameObject>("BtnLesson" + std::to_string(lesson));
            auto number = std::make_unique<GameObject>("txtUnitNumber");
            number->AddComponent<RichTextLabel>()->text = "0";
            button->AddChild(std::move(number));
            holder->AddChild(std::move(button));
        }
        inBox->AddChild(std::move(holder));
        inBox->AddChild(std::make_unique<GameObject>("BtnBack"));
        return root;
    }

    static Roots MenuScene() {
        Roots roots;
        auto main = std::make_unique<GameObject>("Main");
        main->AddComponent<Fade>();
        auto* menu = main->AddComponent<ListenAndPractiseMenu>();
        auto units = std::make_unique<GameObject>("PanelUnit");
        units->AddComponent<RectTransform>();
        menu->panelUnit = units->AddComponent<ScrollRect>();
        menu->panelUnit->verticalNormalizedPosition = 0.3f;  // as a scrolled list would be
        main->AddChild(std::move(units));
        menu->panelLesson = main->AddChild(LessonPanel());
        roots.push_back(std::move(main));
        return roots;
    }

    void Enter(std::string_view scene) {
        rt.LoadSceneNow(scene);
        Frames(1);
    }

    ListenAndPractiseMenu* menu() const { return rt.FindBehaviour<ListenAndPractiseMenu>(); }
    GameObject* Find(std::string_view path) const { return rt.FindObject(path); }
    bool PanelShown() const {
        GameObject* box = Find("/Main/PanelLesson/Box");
        return box && box->transform().localScale.x > 0.99f;
    }
    bool PanelClosed() const {
        GameObject* box = Find("/Main/PanelLesson/Box");
        return box && box->transform().localScale == Vector3{0, 0, 0};
    }
    bool BackShown() const { return Find("/Main/PanelLesson/Box/BtnBack")->activeSelf(); }
    std::vector<std::string> UnitLabels() const {
        std::vector<std::string> out;
        for (const auto& b : Find("/Main/PanelLesson/Box/LessonsHolder")->children())
            out.push_back(b->Find("txtUnitNumber")->GetComponent<RichTextLabel>()->text);
        return out;
    }
};

}  // namespace pw::test
