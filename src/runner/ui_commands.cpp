/*
 * Script commands that feed input to the running app and print objects as JSON. Each handler
 * checks its word count first, then its values, and returns an error text, or an empty string on
 * success. The input commands write into the next input frame or queue a click, then run frames
 * themselves, so a frame has already acted on the input when they return. DumpObject reads an
 * object without running a frame, and RegisterUiCommands ties the handlers to their script words.
 */
#include "runner/ui_commands.h"

#include <charconv>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/space/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "runner/object_path.h"
#include "runner/script_runner.h"

namespace pw {

namespace {

// The finger a `drag` moves; real touches from a device count from 0.
constexpr int DRAG_FINGER = 100;

// An empty result means the word count lies within min and max, both included; callers return any
// other text as their own error.
std::string Usage(const ScriptCommand& cmd, std::size_t min, std::size_t max, const char* usage) {
    if (cmd.args.size() < min || cmd.args.size() > max) return std::string("usage: ") + usage;
    return {};
}

// The whole word has to be a number: "12px" fails because parsing stops at the p. from_chars also
// reads "inf" and "nan", so the finite check keeps those out of positions.
bool ParseNumber(const ScriptWord& w, float& out) {
    if (w.quoted) return false;
    auto r = std::from_chars(w.text.data(), w.text.data() + w.text.size(), out);
    return r.ec == std::errc() && r.ptr == w.text.data() + w.text.size() && std::isfinite(out);
}

std::string CmdClick(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Usage(cmd, 1, 1, "click PATH"); !e.empty()) return e;
    Runtime& rt = r.host().runtime();
    UiSystem* ui = rt.services().ui;
    if (!ui) return "click: this app has no UI";
    const std::string& path = cmd.args[0].text;
    ObjectPathResult at = ResolveObjectPath(rt, path);
    if (!at.object) return at.error;
    GameObject* o = at.object;
    auto* button = o->GetComponent<Button>();
    auto* toggle = o->GetComponent<Toggle>();
    if (!button && !toggle) return path + " has no button or toggle";
    if (!o->activeInHierarchy()) return path + " is not active";
    // On an object with both controls the button alone decides; the toggle's flag counts only when
    // there is no button.
    if (button && !button->interactable) return "the button at " + path + " is not interactable";
    if (!button && !toggle->interactable) return "the toggle at " + path + " is not interactable";
    ui->QueueClick(o);
    r.RunFrames(1);
    return {};
}

std::string CmdTap(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Usage(cmd, 2, 2, "tap X Y"); !e.empty()) return e;
    Vector2 p;
    if (!ParseNumber(cmd.args[0], p.x) || !ParseNumber(cmd.args[1], p.y))
        return "tap takes two numbers, X and Y in reference pixels";
    // Down and held belong to the first frame. Next() is asked again after that frame has run, so
    // that press and release never share a frame.
    InputFrame& next = r.host().input().Next();
    next.pointerPosition = p;
    next.pointerDown = true;
    next.pointerHeld = true;
    r.RunFrames(1);
    InputFrame& after = r.host().input().Next();
    after.pointerPosition = p;
    after.pointerUp = true;
    r.RunFrames(1);
    return {};
}

std::string CmdDrag(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Usage(cmd, 2, 3, "drag DX DY [ui]"); !e.empty()) return e;
    Vector2 d;
    if (!ParseNumber(cmd.args[0], d.x) || !ParseNumber(cmd.args[1], d.y))
        return "drag takes two numbers, DX and DY in pixels";
    bool overUi = false;
    if (cmd.args.size() == 3) {
        if (cmd.args[2].quoted || cmd.args[2].text != "ui")
            return "drag's third word can only be 'ui', not '" + cmd.args[2].text + "'";
        overUi = true;
    }
    auto& touches = r.host().input().Next().touches;
    // An earlier drag may have left its finger here, marked Ended. Removing it first keeps a
    // single entry for this finger.
    std::erase_if(touches, [](const Touch& t) { return t.fingerId == DRAG_FINGER; });
    Touch t;
    t.fingerId = DRAG_FINGER;
    // The position is where the finger arrives, so position minus deltaPosition gives the centre
    // it started from.
    t.position = ReferenceScreen::Size() * 0.5f + d;
    t.deltaPosition = d;
    t.phase = TouchPhase::Moved;
    t.beganOverUi = overUi;
    touches.push_back(t);
    r.RunFrames(1);
    // No frame is run for the release; the Ended phase waits for whichever frame comes next.
    for (Touch& left : r.host().input().Next().touches)
        if (left.fingerId == DRAG_FINGER) left.phase = TouchPhase::Ended;
    return {};
}

std::string CmdDumpObject(ScriptRunner& r, const ScriptCommand& cmd) {
    if (auto e = Usage(cmd, 1, 1, "dump-object PATH"); !e.empty()) return e;
    const std::string& path = cmd.args[0].text;
    ObjectPathResult at = ResolveObjectPath(r.host().runtime(), path);
    if (!at.object) return at.error;
    r.Print("object " + path + " " + DumpObject(*at.object).dump());
    return {};
}

}  // namespace

Json DumpObject(GameObject& o) {
    Json j = Json::object();
    j["name"] = o.name();
    j["path"] = o.Path();
    j["activeSelf"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    Json children = Json::array();
    for (const auto& c : o.children())
        children.push_back(c->name());
    j["children"] = std::move(children);
    j["localPosition"] = FieldTraits<Vector3>::ToJson(o.transform().localPosition);
    j["localScale"] = FieldTraits<Vector3>::ToJson(o.transform().localScale);
    // The camera is asked for only when there is no RectTransform, so a UI element gets no world
    // position, and without a main camera only the local values are shown.
    if (auto* rt = o.GetComponent<RectTransform>()) {
        j["anchoredPosition"] = FieldTraits<Vector2>::ToJson(rt->anchoredPosition);
        j["sizeDelta"] = FieldTraits<Vector2>::ToJson(rt->sizeDelta);
    } else if (const Camera* camera = Camera::Main()) {
        // An object in 3D: a scene with a main camera, outside the UI.
        Vector3 p = o.transform().position();
        Quaternion q = o.transform().rotation();
        j["position"] = FieldTraits<Vector3>::ToJson(p);
        j["rotation"] =
            Json::array({JsonNumber(q.x), JsonNumber(q.y), JsonNumber(q.z), JsonNumber(q.w)});
        Vector3 s = camera->WorldToScreenPoint(p);
        j["screen"] = FieldTraits<Vector2>::ToJson({s.x, s.y});
    }
    for (const auto& c : o.components()) {
        std::string key(c->DumpKey());
        if (key.empty()) continue;
        std::string unique = key;
        // The search covers the object's own keys too. Three components with the key K become K,
        // K#2 and K#3, and one with the key "name" would become name#2.
        for (int n = 2; j.contains(unique); ++n)
            unique = key + "#" + std::to_string(n);
        j[unique] = FieldsToJson(*c);
    }
    return j;
}

// The usage texts in the handlers repeat these words, so a rename has to change both.
void RegisterUiCommands(ScriptRunner& runner) {
    runner.AddCommand("click", CmdClick);
    runner.AddCommand("tap", CmdTap);
    runner.AddCommand("drag", CmdDrag);
    runner.AddCommand("dump-object", CmdDumpObject);
}

}  // namespace pw
