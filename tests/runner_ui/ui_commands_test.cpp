/*
 * Runs script commands that inspect, click, tap and drag UI objects against a small menu scene,
 * and compares what they print with exact text. Each test hands a script to RunScript, which
 * starts a headless app, loads the scene built by MenuScene and returns the exit status with the
 * collected output. The Menu controller gives paths their fields to start from and records the
 * button press and finger moves that the commands cause. Expected strings and tap coordinates
 * depend on the positions and child order set in MenuScene, so they have to change together.
 */
#include "runner/ui_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "headless_app.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/toggle.h"

namespace pw {
namespace {

// A screen controller with the kinds of field that PATHs start from.
class Menu final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Menu";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Menu>(*this); }
    // These names are what a script writes after the dot: Menu.btnStart resolves through the first
    // line, and Menu.missing fails because no line offers it. touches is listed so that dump can
    // print it, though its text leads to no object.
    void Describe(Describer& d) override {
        d.Field("btnStart", btnStart);
        d.Field("panels", panels);
        d.Field("title", title);
        d.Field("touches", touches);
    }
    void Start() override {
        btnStart->GetComponent<Button>()->AddListener([] { Log::Line("start pressed"); });
    }
    void Update() override {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            // Phases other than Moved leave no entry. Deltas are cut to whole numbers, so a move
            // of (30, -12) becomes "30,-12", with " ui" added when the touch began over the UI.
            if (t.phase == TouchPhase::Moved)
                touches.push_back(std::to_string(static_cast<int>(t.deltaPosition.x)) + "," +
                                  std::to_string(static_cast<int>(t.deltaPosition.y)) +
                                  (t.beganOverUi ? " ui" : ""));
        }
    }
    GameObject* btnStart = nullptr;
    std::vector<GameObject*> panels;
    RichTextLabel* title = nullptr;
    std::vector<std::string> touches;
};

// Takes a rectangle counted down from the parent's top left corner. Anchors and pivot sit at that
// corner, where y grows upwards, so y changes sign: {100, 100, 200, 80} becomes anchoredPosition
// (100, -100) and sizeDelta (200, 80).
std::unique_ptr<GameObject> Element(std::string name, Rect screen) {
    auto o = std::make_unique<GameObject>(std::move(name));
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 1};
    r->anchoredPosition = {screen.x, -screen.y};
    r->sizeDelta = {screen.width, screen.height};
    return o;
}

// AddChild takes ownership and returns a plain pointer. Menu keeps such pointers to objects that
// the canvas tree owns, so they are good only while the tree lives.
std::vector<std::unique_ptr<GameObject>> MenuScene() {
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* menu = canvas->AddComponent<Menu>();

    auto start = Element("Start", {100, 100, 200, 80});
    start->AddComponent<Image>()->color = {1, 0.5f, 0, 1};
    start->AddComponent<Button>();
    menu->btnStart = canvas->AddChild(std::move(start));

    auto locked = Element("Locked", {400, 100, 200, 80});
    locked->AddComponent<Image>();
    locked->AddComponent<Button>()->interactable = false;
    canvas->AddChild(std::move(locked));

    auto music = Element("Music", {700, 100, 80, 80});
    music->AddComponent<Image>();
    music->AddComponent<Toggle>();
    canvas->AddChild(std::move(music));

    for (const char* name : {"PanelA", "PanelB"}) {
        auto panel = Element(name, {0, 300, 600, 300});
        auto title = Element("Title", {0, 0, 600, 60});
        title->AddComponent<RichTextLabel>()->text = name;
        // Title goes in before Close, which makes them children #0 and #1. The path
        // Menu.panels[1]/#1 and the title lookup below rely on this order.
        panel->AddChild(std::move(title));
        panel->AddChild(Element("Close", {500, 0, 100, 60}));
        menu->panels.push_back(canvas->AddChild(std::move(panel)));
    }
    // With one panel switched off, the tests also show that a path through a field reaches
    // inactive objects.
    menu->panels[1]->SetActive(false);
    menu->title = menu->panels[0]->GetChild(0)->GetComponent<RichTextLabel>();

    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::move(canvas));
    return roots;
}

struct Run {
    int status;
    std::string out;
};

// Prepare comes before the scene load, so a script it refuses returns status 1 with no scene
// loaded; after that the status is the one Run gives. The runner is declared after the app and the
// stream it is built on, so it is destroyed before them.
Run RunScript(const std::string& script) {
    AppOptions options;
    options.headless = true;
    options.content = std::filesystem::temp_directory_path();
    options.seed = 1;
    HeadlessApp app(options);
    app.runtime().RegisterScene("Menu", MenuScene);
    std::ostringstream out;
    ScriptRunner runner(app, out);
    RegisterUiCommands(runner);
    if (!runner.Prepare(script)) return {1, out.str()};
    app.runtime().LoadSceneNow("Menu");
    int status = runner.Run();
    return {status, out.str()};
}

TEST(DumpObject, ShowsTheObjectItsPlacementAndEachComponentUnderItsKey) {
    auto run = RunScript("dump-object /Canvas/Start\n");
    EXPECT_EQ(run.status, 0);
    // localPosition is measured from the centre of a 1280 x 720 canvas: x is 100 - 640 = -540 and
    // y is 360 - 100 = 260.
    EXPECT_EQ(run.out,
              "scene Menu\n"
              "object /Canvas/Start {\"name\":\"Start\",\"path\":\"/Canvas/Start\","
              "\"activeSelf\":true,\"activeInHierarchy\":true,\"children\":[],"
              "\"localPosition\":[-540,260,0],\"localScale\":[1,1,1],"
              "\"anchoredPosition\":[100,-100],\"sizeDelta\":[200,80],"
              "\"image\":{\"sprite\":null,\"color\":[1,0.5,0,1],\"overrideSprite\":null,"
              "\"raycastTarget\":true,\"enabled\":true,\"preserveAspect\":false},"
              "\"button\":{\"interactable\":true,\"onClick\":[]}}\n");
}

TEST(DumpObject, ResolvesEveryFormOfPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Canvas/PanelA/Close", "/Canvas/PanelA/Close"},
        {"Menu.btnStart", "/Canvas/Start"},
        {"Menu.panels[1]", "/Canvas/PanelB"},
        {"Menu.panels[1]/#1", "/Canvas/PanelB/Close"},
        {"Menu.panels[0]/Title", "/Canvas/PanelA/Title"},
        {"Menu.title", "/Canvas/PanelA/Title"},  // a component's object
    };
    for (const auto& [path, absolute] : cases) {
        auto run = RunScript(std::string("dump-object ") + path + "\n");
        EXPECT_EQ(run.status, 0) << path;
        // The line repeats the path as the script wrote it, while the JSON holds the absolute one,
        // so both are checked.
        EXPECT_NE(run.out.find(std::string("object ") + path + " {\"name\""), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(std::string("\"path\":\"") + absolute + "\""), std::string::npos)
            << run.out;
    }
}

TEST(DumpObject, NamesWhyAPathFindsNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Canvas/Nowhere", "no object at /Canvas/Nowhere"},
        {"Nobody.field", "no live behaviour of class Nobody"},
        {"Menu.missing", "Menu has no field missing"},
        {"Menu.panels[2]", "Menu.panels[2] is past the end of Menu.panels (2 elements)"},
        {"Menu.btnStart[0]", "Menu.btnStart is not an array"},
        {"Menu.touches", "Menu.touches does not refer to an object"},
        {"Menu.panels[0]/#7", "/Canvas/PanelA has no child #7 (in Menu.panels[0]/#7)"},
        {"Menu", "a path is /Root/Child or CLASS.field, not 'Menu'"},
    };
    for (const auto& [path, error] : cases) {
        auto run = RunScript(std::string("dump-object ") + path + "\n");
        EXPECT_EQ(run.status, 1) << path;
        // The scene line comes first because a path is resolved when its command runs, not while
        // the script is prepared.
        EXPECT_EQ(run.out, std::string("scene Menu\nerror line 1: ") + error + "\n");
    }
}

TEST(Click, ClicksAButtonOrFlipsAToggleAndSaysWhyNot) {
    // A failing command does not end the script: the fourth, fifth and sixth lines each report
    // their own error, and the status is still 1 at the end.
    auto run = RunScript(
        "click Menu.btnStart\n"
        "click /Canvas/Music\n"
        "dump-object /Canvas/Music\n"
        "click /Canvas/Locked\n"
        "click Menu.panels[1]/Title\n"
        "click /Canvas/PanelA\n");
    EXPECT_EQ(run.status, 1);
    std::istringstream lines(run.out);
    std::vector<std::string> got;
    // Cuts a dump to its first 22 characters, "object /Canvas/Music {", so the list checks order
    // without the whole JSON. The toggle's state is checked separately below.
    for (std::string line; std::getline(lines, line);)
        got.push_back(line.rfind("object ", 0) == 0 ? line.substr(0, 22) + "..." : line);
    EXPECT_EQ(got, (std::vector<std::string>{
                       "scene Menu",
                       "log start pressed",
                       "object /Canvas/Music {...",
                       "error line 4: the button at /Canvas/Locked is not interactable",
                       "error line 5: Menu.panels[1]/Title has no button or toggle",
                       "error line 6: /Canvas/PanelA has no button or toggle",
                   }));
    EXPECT_NE(run.out.find("\"toggle\":{\"isOn\":true"), std::string::npos) << run.out;
}

TEST(Tap, PressesAndReleasesThePointerOverTwoFrames) {
    // Start covers x 100 to 300 and y 100 to 180, counted down from the top, so (150, 120) hits
    // it. (1000, 700) is clear of the elements MenuScene places, and a tap on nothing is no error.
    auto run = RunScript(
        "tap 150 120\n"
        "tap 450 120\n"  // the locked button takes the press and does nothing
        "tap 1000 700\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "scene Menu\nlog start pressed\n");
}

TEST(Drag, MovesOneFingerForOneFrame) {
    // The two extra frames would let a drag that lasts too long add another entry; the list must
    // still hold one per drag.
    auto run = RunScript(
        "drag 30 -12\n"
        "drag 5 0 ui\n"
        "frames 2\n"
        "dump Menu\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"touches\":[\"30,-12\",\"5,0 ui\"]"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace pw
