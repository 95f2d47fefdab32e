/*
 * Checks what a click on a Button or a change of a Toggle sets off: calls read from content as
 * JSON, and listeners added by code. Manager writes a line into calls for each operation it
 * receives, so a test can compare what ran and in which order. Calls and bound listeners lean on
 * objects that may go away, and a destroyed object is freed at the end of a frame, so those tests
 * go Destroy, Frame, then Click.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/toggle.h"
#include "support/problem.h"
#include "ui_fixture.h"

namespace pw {
namespace {

using test::DT;
using test::UiFixture;

class Manager final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Manager";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Manager>(*this); }
    // The names given here are what "operation" in the JSON is matched against. The method's
    // parameter decides which argument a call may carry: an integer for OnClickLesson, none for
    // OnClickStart.
    void Describe(Describer& d) override {
        d.Op("OnClickStart", this, &Manager::OnClickStart);
        d.Op("OnClickLesson", this, &Manager::OnClickLesson);
        d.Op("SetMute", this, &Manager::SetMute);
    }
    void OnClickStart() { calls.push_back("start"); }
    void OnClickLesson(int32_t n) { calls.push_back("lesson " + std::to_string(n)); }
    void SetMute(bool on) { calls.push_back(on ? "mute on" : "mute off"); }
    std::vector<std::string> calls;
};

// Looks up target paths in the live runtime. It holds a reference, so the runtime must outlive it.
class Context final : public FieldContext {
  public:
    explicit Context(Runtime& rt) : _rt(rt) {}
    GameObject* FindObject(std::string_view path) override { return _rt.FindObject(path); }

  private:
    Runtime& _rt;
};

// f must stay the first member: the initialisers of manager and ctx use its canvas and its
// runtime.
struct Scene {
    UiFixture f;
    Manager* manager = f.canvas->AddComponent<Manager>();
    Context ctx{f.rt};

    // For JSON that should load. A problem fails the test but does not stop it, and the call is
    // returned either way.
    PersistentCall Read(const char* json) {
        PersistentCall call;
        std::string err =
            test::ProblemOf(FieldTraits<PersistentCall>::FromJson(call, Json::parse(json), ctx));
        EXPECT_EQ(err, "") << json;
        return call;
    }
};

TEST(Button, MakesItsContentCallsThenItsListenersInOrder) {
    Scene s;
    int clicks = 0;
    Button* b = UiFixture::AddButton(s.f.canvas, "Lesson3", {0, 0, 100, 100}, &clicks);
    b->onClick.push_back(s.Read(
        R"({"target": "/Canvas", "component": "Manager", "operation": "OnClickLesson", "argument": 3})"));
    b->AddListener([&] { s.manager->calls.push_back("listener"); });
    // Goes in as a tap at a point inside the button's rectangle, where the later tests call
    // Click() directly.
    s.f.Tap({50, 50});
    EXPECT_EQ(s.manager->calls, (std::vector<std::string>{"lesson 3", "listener"}));
    EXPECT_EQ(clicks, 1);

    // A copy keeps the content's calls but not the listeners code added.
    auto copy = b->Clone();
    EXPECT_EQ(static_cast<Button*>(copy.get())->onClick.size(), 1u);
    EXPECT_EQ(static_cast<Button*>(copy.get())->listenerCount(), 0u);
}

TEST(Button, AListenerBoundToABehaviourEndsWithItsObjectWhileTheButtonLivesOn) {
    Scene s;
    Button* b = UiFixture::AddButton(s.f.canvas, "Home", {0, 0, 100, 100}, nullptr);
    GameObject* screen = GameObject::Create("Screen", s.f.canvas);
    Manager* owner = screen->AddComponent<Manager>();
    // The first argument ties the listener to the life of owner. The lambda holds a bare pointer,
    // which would dangle once the screen is freed, so the button must stop calling it by then.
    b->AddListener(*owner, [owner] { owner->calls.push_back("owner"); });
    Toggle* t = GameObject::Create("Mute", s.f.canvas)->AddComponent<Toggle>();
    t->AddListener(*owner, [owner](bool on) { owner->calls.push_back(on ? "on" : "off"); });
    std::vector<std::string> heard;
    b->AddListener([&] { heard.push_back("unbound"); });

    b->Click();
    t->SetIsOn(true);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"owner", "on"}));

    GameObject::Destroy(screen);
    s.f.rt.Frame(DT);  // the owner is freed at the end of the frame
    b->Click();        // would reach freed memory if still called (the sanitizers tell)
    // A real change from true to false, so the toggle's listener would be due here as well.
    t->SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"unbound", "unbound"}));
    // The unbound listener is left; the one whose owner has gone is not counted.
    EXPECT_EQ(b->listenerCount(), 1u);
}

// A button that outlives many screens, each wiring it and going unclicked, keeps only
// the listeners of screens that live (each held on to what it captured before).
TEST(Button, ListenersOfOwnersThatHaveGoneAreDroppedWhenTheNextIsAdded) {
    Scene s;
    Button* b = UiFixture::AddButton(s.f.canvas, "Home", {0, 0, 100, 100}, nullptr);
    // Each stored listener holds a copy of this pointer, so use_count tells how many the button
    // still keeps. Without any dropping it would reach 51 after the 50 visits.
    auto captured = std::make_shared<int>(0);
    for (int visit = 0; visit < 50; ++visit) {
        GameObject* screen = GameObject::Create("Screen", s.f.canvas);
        b->AddListener(*screen->AddComponent<Manager>(), [captured] { ++*captured; });
        GameObject::Destroy(screen);
        s.f.rt.Frame(DT);
    }
    EXPECT_EQ(captured.use_count(), 2);  // ours, and the last (gone) screen's until the next add
    // This listener has no owner, yet adding it clears out the dead one too, leaving the test's
    // own pointer as the last.
    b->AddListener([] {});
    EXPECT_EQ(captured.use_count(), 1);
}

TEST(Button, ACallWhoseTargetIsGoneIsReportedAndTheRestGoOn) {
    Scene s;
    std::vector<std::string> errors;
    // Gathers reported errors so that the test can compare their number and text.
    s.f.rt.SetErrorHandler([&](std::string_view e) { errors.emplace_back(e); });
    GameObject* other = GameObject::Create("Other", s.f.canvas);
    other->AddComponent<Manager>();
    Button* b = UiFixture::AddButton(s.f.canvas, "Start", {0, 0, 100, 100}, nullptr);
    b->onClick.push_back(s.Read(
        R"({"target": "/Canvas/Other", "component": "Manager", "operation": "OnClickStart"})"));
    b->onClick.push_back(
        s.Read(R"({"target": "/Canvas", "component": "Manager", "operation": "OnClickStart"})"));
    // Destroyed after the call was read, so loading found its target and it is the click that has
    // to notice it is gone.
    GameObject::Destroy(other);
    s.f.rt.Frame(DT);
    b->Click();
    // The call after the broken one must still be made.
    EXPECT_EQ(s.manager->calls, (std::vector<std::string>{"start"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "/Canvas/Start: the target of OnClickStart is gone");
}

TEST(PersistentCall, LoadingNamesWhatIsWrong) {
    Scene s;
    // Each text goes wrong at a different step: finding the object, the component, the operation,
    // matching the argument, and the shape of the JSON itself. The argument is checked both ways,
    // one that is needed but left out and one that is given but not wanted.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"target": "/Nowhere", "component": "Manager", "operation": "OnClickStart"})",
         "no object at \"/Nowhere\" for the call of OnClickStart"},
        {R"({"target": "/Canvas", "component": "Fade", "operation": "OnClickStart"})",
         "\"/Canvas\" has no Fade"},
        {R"({"target": "/Canvas", "component": "Manager", "operation": "OnClickEnd"})",
         "Manager has no operation OnClickEnd"},
        {R"({"target": "/Canvas", "component": "Manager", "operation": "OnClickLesson"})",
         "Manager.OnClickLesson takes an integer"},
        {R"({"target": "/Canvas", "component": "Manager", "operation": "OnClickStart", "argument": "x"})",
         "Manager.OnClickStart takes no argument"},
        {R"({"target": "/Canvas", "component": "Manager"})",
         "a call needs \"operation\" as a string"},
        {R"("OnClickStart")", "expected a call: {\"target\", \"component\", \"operation\"}"},
    };
    for (const auto& [json, expected] : cases) {
        PersistentCall call;
        EXPECT_EQ(
            test::ProblemOf(FieldTraits<PersistentCall>::FromJson(call, Json::parse(json), s.ctx)),
            expected)
            << json;
        // A load that fails must not leave a half-filled call pointing at an object.
        EXPECT_EQ(call.target, nullptr);
    }
}

TEST(Toggle, PassesItsNewValueToABooleanCallWithoutArgument) {
    Scene s;
    auto* toggle = UiFixture::AddImage(s.f.canvas, "Music", {0, 0, 100, 100})
                       ->gameObject()
                       ->AddComponent<Toggle>();
    // SetMute takes a bool and the JSON gives none. Loading accepts that, and the toggle passes
    // its new value: it starts off, so the first click sends true and the second false.
    toggle->onValueChanged.push_back(
        s.Read(R"({"target": "/Canvas", "component": "Manager", "operation": "SetMute"})"));
    toggle->Click();
    toggle->Click();
    toggle->SetIsOn(false);  // no change, no call
    EXPECT_EQ(s.manager->calls, (std::vector<std::string>{"mute on", "mute off"}));
}

}  // namespace
}  // namespace pw
