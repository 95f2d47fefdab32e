// A small headless AR screen: the camera "ARCamera" at the origin, the controller with
// its label, buttons, sound and three points, and two cards, A (models "apple" and "ant")
// and B ("bus" and "bee"), each a target with its model group a little in front of it.
// Models are 0.2-unit boxes with a renderer and a short animation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ar/ar_scene_controller.h"
#include "ar/camera_focus_controller.h"
#include "ar/object_script.h"
#include "ar/target_script.h"
#include "platform/ar/image_target.h"
#include "platform/ar/image_target_tracker.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/space/camera.h"
#include "platform/space/collider.h"
#include "platform/space/mesh_renderer.h"
#include "platform/space/model_animation.h"
#include "platform/ui/rich_text_label.h"
#include "support/test_assets.h"

namespace pw::test {

// Each frame gets this fixed step, so Frames(30) is half a second however fast the machine runs.
constexpr double DT = 1.0 / 60;

// Borrowed pointers into the objects the runtime owns, so a Card may be copied but must not
// outlive its stage. Index 0 is the first target, on the left, and 1 the second.
struct Card {
    GameObject* target = nullptr;
    TargetScript* script = nullptr;
    GameObject* group = nullptr;
    std::array<ObjectScript*, 2> models{};
};

// The constructor builds the whole scene; after that each helper queues a report or some input and
// runs the frames that deliver it, so a test can check the result as soon as the helper returns.
struct ArStage {
    // Comes first because the input, audio and tracker below are built on it; device must likewise
    // come before tracker.
    Runtime rt;
    Input input{rt};
    AudioSystem audio{rt};
    SimulatedCamera device;
    ImageTargetTracker tracker{rt, device};
    std::vector<std::string> log;

    Camera* camera = nullptr;
    ARSceneController* controller = nullptr;
    GameObject* spell = nullptr;
    GameObject* del = nullptr;
    Card a, b;

    ArStage() {
        // Added before any object exists, so lines from the first frames are caught too. The sink
        // keeps this, so a stage must stay at its address.
        rt.log().AddSink([this](std::string_view line) { log.emplace_back(line); });
        auto cam = std::make_unique<GameObject>("ARCamera");
        camera = cam->AddComponent<Camera>();
        camera->mainCamera = true;
        rt.AddRoot(std::move(cam));

        auto main = std::make_unique<GameObject>("Controller");
        controller = main->AddComponent<ARSceneController>();
        controller->audioSource = main->AddComponent<AudioSource>();
        controller->audioSource->playOnAwake = false;
        // Silence is enough, since the tests tell clips apart by name.
        controller->targetFoundSound = Silence(0.5, "sounds/found");
        main->AddComponent<CameraFocusController>();
        controller->pointStartOne = Point(*main, "PointStartOne", {-0.3f, -0.2f, 1});
        controller->pointStartTwo = Point(*main, "PointStartTwo", {0.3f, -0.2f, 1});
        controller->pointDestination = Point(*main, "PointDestination", {0, 0, 0.8f});
        controller->wordSpelling = Point(*main, "Word", {})->AddComponent<RichTextLabel>();
        spell = Point(*main, "BtnSpell", {});
        del = Point(*main, "BtnDelete", {});
        spell->SetActive(false);
        del->SetActive(false);
        rt.AddRoot(std::move(main));

        a = AddCard("CardA", {"apple", "ant"});
        b = AddCard("CardB", {"bus", "bee"});
        // Set before the first frame, like the rest of the wiring, so no frame runs on a
        // half-built scene.
        controller->butttonSpell = spell;
        controller->buttonDelete = del;
        Frames(2);  // awake, then start: the cards' first reports hide their models
    }

    // The parent owns the new object; the returned pointer stays good because only the ownership
    // moves, not the object.
    static GameObject* Point(GameObject& parent, std::string name, Vector3 at) {
        auto o = std::make_unique<GameObject>(std::move(name));
        o->transform().localPosition = at;
        return parent.AddChild(std::move(o));
    }

    // Builds one card with its two models. The 0.2 wide boxes stand at x -0.15 and 0.15, which
    // leaves a gap from -0.05 to 0.05, so a tap on one centre does not touch the other.
    Card AddCard(std::string name, std::array<std::string, 2> words) {
        Card c;
        auto target = std::make_unique<GameObject>(name);
        target->transform().localPosition = {0, 0, 1};
        target->AddComponent<ImageTarget>();
        c.script = target->AddComponent<TargetScript>();
        // Drops the first four letters, so "CardA" gives "GroupA"; a name shorter than four would
        // make substr throw.
        GameObject* group = Point(*target, "Group" + name.substr(4), {0, 0, -0.1f});
        for (int i = 0; i < 2; ++i) {
            GameObject* model =
                Point(*group, "Model" + words[i], {i == 0 ? -0.15f : 0.15f, 0.1f, 0});
            auto* s = model->AddComponent<ObjectScript>();
            s->targetNo = i == 0 ? ObjectScript::TargetNum::FirstTarget
                                 : ObjectScript::TargetNum::SecondTarget;
            s->spellingClip = Silence(1.0, "ar/spelling/" + words[i]);
            model->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
            model->AddComponent<MeshRenderer>();
            auto* anim = model->AddComponent<ModelAnimation>();
            // The keys turn the model but leave its position alone, so a test can check where it
            // stands while it plays.
            anim->keys = {{{}, 0, {}, {}, Vector3::One()}, {{}, 1, {}, {0, 90, 0}, Vector3::One()}};
            // An empty child named with the bare word: "apple" under "Modelapple".
            Point(*model, words[i], {});
            c.models[i] = s;
        }
        // Relies on the models being the group's first two children, in the order the loop added
        // them.
        c.script->firstObject = group->GetChild(0);
        c.script->secondObject = group->GetChild(1);
        c.script->parentObject = group;
        c.group = group;
        c.target = rt.AddRoot(std::move(target));
        return c;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(DT);
    }
    // The reported pose is where AddCard put the target, so finding a card does not shift it.
    void Found(const Card& c) {
        tracker.Report(c.target->name(), TrackingStatus::Tracked, TargetPose{{0, 0, 1}, {}});
        Frames(1);
    }
    void Lost(const Card& c) {
        tracker.Report(c.target->name(), TrackingStatus::NoPose);
        Frames(1);
    }
    // Press and release fall in separate frames, so a tap takes two.
    void TapAt(Vector2 screen) {
        input.Next().pointerPosition = screen;
        input.Next().pointerDown = true;
        input.Next().pointerHeld = true;
        Frames(1);
        input.Next().pointerUp = true;
        Frames(1);
    }
    // Aims at the model's position on the screen, but whatever collider lies nearer on that line
    // takes the tap.
    void Tap(const ObjectScript* model) {
        Vector3 s = camera->WorldToScreenPoint(model->transform().position());
        TapAt({s.x, s.y});
    }
    // One finger moves by (dx, dy) screen pixels (y down) in one frame.
    void Drag(float dx, float dy, bool overUi = false) {
        Touch t;
        t.fingerId = 7;
        // The whole move comes in one frame: Drag(40, 0) reports the finger at (680, 360).
        t.position = Vector2{640, 360} + Vector2{dx, dy};
        t.deltaPosition = {dx, dy};
        t.phase = TouchPhase::Moved;
        t.beganOverUi = overUi;
        input.Next().touches = {t};
        Frames(1);
        // Without this the finger would still be there in later frames and could repeat the move.
        input.Next().touches.clear();
    }

    // Needs both renderer and collider on. A model with just one of them on is neither Shown nor
    // Hidden, so test for the state you mean and do not negate the other.
    static bool Shown(const ObjectScript* m) {
        return m->GetComponent<MeshRenderer>()->enabled && m->GetComponent<Collider>()->enabled;
    }
    static bool Hidden(const ObjectScript* m) {
        return !m->GetComponent<MeshRenderer>()->enabled && !m->GetComponent<Collider>()->enabled;
    }
    static bool Playing(const ObjectScript* m) {
        return m->GetComponent<ModelAnimation>()->isPlaying();
    }
    const std::string& word() const { return controller->wordSpelling->text; }
    bool buttonsShown() const { return spell->activeSelf() && del->activeSelf(); }
    // Not the opposite of buttonsShown: with one button active, both are false.
    bool buttonsHidden() const { return !spell->activeSelf() && !del->activeSelf(); }
};

}  // namespace pw::test
