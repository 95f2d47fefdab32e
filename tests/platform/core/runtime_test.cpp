/*
 * Checks how a runtime drives objects, scenes and services by building small object trees,
 * stepping frames by hand and comparing what came back. In many tests the probes append
 * "tag:callback" to a shared journal, so one comparison covers both which calls were made and
 * their order. Immediate operations, such as LoadSceneNow and SetActive, are checked right after
 * the call; deferred ones, such as LoadScene and Destroy, only after the next Frame. Static calls
 * such as GameObject::Create, Log::Line and Random::Range take no runtime and act on the current
 * one, so a Runtime has to be alive first.
 */
#include "platform/core/runtime.h"

#include <gtest/gtest.h>

#include "platform/core/component_ref.h"
#include "platform/core/per_runtime.h"
#include "platform/core/template.h"
#include "platform/input/input.h"

#include "support/probe.h"

namespace pw {
namespace {

using test::Probe;
using Journal = std::vector<std::string>;

constexpr double DT = 1.0 / 60;

// A scene of two roots, A (with child A1) and B, each carrying a probe.
SceneBuilder TwoRoots(Journal* j) {
    // The builder keeps the bare journal pointer, so the journal must outlive the runtime. The
    // tests get this by declaring it before the runtime, as locals are destroyed in reverse order.
    // Null is allowed when the calls don't matter.
    return [j] {
        std::vector<std::unique_ptr<GameObject>> roots;
        auto a = std::make_unique<GameObject>("A");
        a->AddComponent<Probe>(j, "A");
        auto a1 = std::make_unique<GameObject>("A1");
        a1->AddComponent<Probe>(j, "A1");
        a->AddChild(std::move(a1));
        auto b = std::make_unique<GameObject>("B");
        b->AddComponent<Probe>(j, "B");
        roots.push_back(std::move(a));
        roots.push_back(std::move(b));
        return roots;
    };
}

// Awake and OnEnable come as a pair for one object before the next object gets its own, parent
// before child and roots in builder order. Start is left to the first Frame, where every Start
// precedes the first Update; the second Frame adds updates alone.
TEST(Runtime, SceneLoadCreatesEverythingThenFiresLoadedThenStartsBeforeFirstUpdate) {
    Journal j;
    Runtime rt;
    rt.RegisterScene("S", TwoRoots(&j));
    // The handle has to be kept in a variable: the listener ends with it, and "loaded:S" would
    // then be missing from the journal.
    const Subscription loaded =
        rt.AddSceneLoadedListener([&](const std::string& name) { j.push_back("loaded:" + name); });
    rt.LoadSceneNow("S");
    rt.Frame(DT);
    rt.Frame(DT);
    EXPECT_EQ(j, (Journal{"A:Awake", "A:OnEnable", "A1:Awake", "A1:OnEnable", "B:Awake",
                          "B:OnEnable", "loaded:S", "A:Start", "A1:Start", "B:Start", "A:Update",
                          "A1:Update", "B:Update", "A:Update", "A1:Update", "B:Update"}));
}

TEST(Runtime, InactiveObjectGetsNoCallsUntilActivated) {
    Journal j;
    Runtime rt;
    auto root = std::make_unique<GameObject>("Root");
    // Deactivated before it joins the runtime, since joining while active would run Awake at once.
    root->SetActive(false);
    root->AddComponent<Probe>(&j, "R");
    GameObject* r = rt.AddRoot(std::move(root));
    rt.Frame(DT);
    EXPECT_TRUE(j.empty());

    r->SetActive(true);
    // SetActive itself runs Awake and OnEnable, before it returns; Start waits for the next Frame.
    EXPECT_EQ(j, (Journal{"R:Awake", "R:OnEnable"}));
    rt.Frame(DT);
    EXPECT_EQ(j, (Journal{"R:Awake", "R:OnEnable", "R:Start", "R:Update"}));

    j.clear();
    r->SetActive(false);
    rt.Frame(DT);
    r->SetActive(true);
    // The frame spent inactive leaves no entry, so the single R:Update below belongs to this
    // frame.
    rt.Frame(DT);
    // Awake and Start run once only.
    EXPECT_EQ(j, (Journal{"R:OnDisable", "R:OnEnable", "R:Update"}));
}

TEST(Runtime, DisabledBehaviourIsAwakeButNotStartedOrUpdated) {
    Journal j;
    Runtime rt;
    auto root = std::make_unique<GameObject>("Root");
    auto* probe = root->AddComponent<Probe>(&j, "R");
    // Disabling the behaviour differs from deactivating its object: the object is still active, so
    // Awake runs on joining, while OnEnable, Start and Update are held until the behaviour is
    // enabled.
    probe->SetEnabled(false);
    rt.AddRoot(std::move(root));
    rt.Frame(DT);
    EXPECT_EQ(j, (Journal{"R:Awake"}));
    probe->SetEnabled(true);
    rt.Frame(DT);
    EXPECT_EQ(j, (Journal{"R:Awake", "R:OnEnable", "R:Start", "R:Update"}));
}

TEST(Runtime, BehaviourAddedDuringUpdateStartsNextFrame) {
    Journal j;
    Runtime rt;
    GameObject* root = rt.AddRoot(std::make_unique<GameObject>("Root"));
    // The spawner gets a null journal so that its own calls stay out of the comparison.
    auto* spawner = root->AddComponent<Probe>(nullptr, "S");
    spawner->onUpdate = [&] {
        // FrameCount reads 1 during the first Frame, so this fires in the second. The new probe
        // wakes inside that frame, but its Start and first Update come in the third.
        if (Time::FrameCount() == 2) GameObject::Create("New")->AddComponent<Probe>(&j, "N");
    };
    rt.Frame(DT);
    rt.Frame(DT);
    EXPECT_EQ(j, (Journal{"N:Awake", "N:OnEnable"}));
    rt.Frame(DT);
    EXPECT_EQ(j, (Journal{"N:Awake", "N:OnEnable", "N:Start", "N:Update"}));
}

TEST(Runtime, DestructionWaitsForTheEndOfTheFrame) {
    Journal j;
    Runtime rt;
    rt.RegisterScene("S", TwoRoots(&j));
    rt.LoadSceneNow("S");
    rt.Frame(DT);
    j.clear();

    auto* a = rt.FindObject("/A");
    auto* b = rt.FindObject("/B")->GetComponent<Probe>();
    bool sawA = false;
    b->onUpdate = [&] {
        // The guard matters beyond timing: the hook runs again in the third frame, when the object
        // behind a is gone and must not be passed to Destroy.
        if (Time::FrameCount() == 2) {
            GameObject::Destroy(a);
            sawA = rt.FindObject("/A/A1") != nullptr;  // still there within the frame
        }
    };
    rt.Frame(DT);
    // A and A1 have already had their Update when B destroys A, so their update entries alone
    // would not show the delay. This lookup, made after the Destroy call, does.
    EXPECT_TRUE(sawA);
    EXPECT_EQ(rt.FindObject("/A"), nullptr);
    // Teardown goes parent first, and each object gets OnDisable directly followed by OnDestroy.
    EXPECT_EQ(j, (Journal{"A:Update", "A1:Update", "B:Update", "A:OnDisable", "A:OnDestroy",
                          "A1:OnDisable", "A1:OnDestroy"}));
    j.clear();
    rt.Frame(DT);
    EXPECT_EQ(j, (Journal{"B:Update"}));
}

TEST(Runtime, FirstSceneRequestOfAFrameWins) {
    Journal j;
    Runtime rt;
    rt.RegisterScene("S", TwoRoots(&j));
    rt.RegisterScene("T", [] {
        std::vector<std::unique_ptr<GameObject>> roots;
        roots.push_back(std::make_unique<GameObject>("T"));
        return roots;
    });
    rt.LoadSceneNow("S");
    // T is asked for first and S second; S is also the scene already running, so the final name
    // tells the two requests apart.
    rt.LoadScene("T");
    rt.LoadScene("S");
    EXPECT_EQ(rt.sceneName(), "S");  // nothing happens before the end of the frame
    rt.Frame(DT);
    EXPECT_EQ(rt.sceneName(), "T");
    EXPECT_NE(rt.FindObject("/T"), nullptr);
    EXPECT_EQ(rt.FindObject("/A"), nullptr);
}

// A page fetching the next scene's files holds its load back: the old scene keeps
// running, later requests do not replace the waiting one, and the load happens at the
// end of the first frame the gate opens.
TEST(Runtime, SceneLoadGateHoldsTheRequestedLoadUntilItOpens) {
    Journal j;
    Runtime rt;
    rt.RegisterScene("S", TwoRoots(&j));
    rt.RegisterScene("T", [] {
        std::vector<std::unique_ptr<GameObject>> roots;
        roots.push_back(std::make_unique<GameObject>("T"));
        return roots;
    });
    bool ready = false;
    std::vector<std::string> asked;
    // The gate is called with the name of the waiting scene, and false keeps the request waiting.
    // It reads ready by reference, so the test opens it later by setting the variable.
    rt.SetSceneLoadGate([&](const std::string& scene) {
        asked.push_back(scene);
        return ready;
    });
    rt.LoadSceneNow("S");  // not gated: the first scene's files come with the page
    EXPECT_TRUE(asked.empty());
    rt.Frame(DT);
    EXPECT_TRUE(asked.empty());  // nothing requested, nothing asked
    rt.LoadScene("T");
    rt.Frame(DT);
    // T is still waiting from the frame before, so this request is dropped.
    rt.LoadScene("S");
    j.clear();
    rt.Frame(DT);
    EXPECT_EQ(rt.sceneName(), "S");
    EXPECT_EQ(j, (Journal{"A:Update", "A1:Update", "B:Update"}));
    // One question for each of the two frames T has waited, and none about S.
    EXPECT_EQ(asked, (std::vector<std::string>{"T", "T"}));
    ready = true;
    rt.Frame(DT);
    EXPECT_EQ(rt.sceneName(), "T");
    EXPECT_NE(rt.FindObject("/T"), nullptr);
}
TEST(Runtime, UnknownSceneLeavesTheCurrentOneAndLogs) {
    Runtime rt;
    std::vector<std::string> lines;
    rt.log().AddSink([&](std::string_view l) { lines.emplace_back(l); });
    // This scene has to load properly, so that there is a current one for the failed request to
    // leave in place.
    rt.RegisterScene("S", TwoRoots(nullptr));
    rt.LoadSceneNow("S");
    rt.LoadScene("Nowhere");
    rt.Frame(DT);
    EXPECT_EQ(rt.sceneName(), "S");
    // The sink was attached before the scene was registered, so a single line also means that the
    // successful load logged nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Nowhere"), std::string::npos);
}

// Lines written while the app is set up, before anyone listens, are not lost.
TEST(Runtime, LogLinesWrittenBeforeASinkAttachesReachTheFirstSinkInOrder) {
    Runtime rt;
    // RECENT_LINES is 300 by the numbers checked below, so this writes 302 lines, early 0 to early
    // 301. The two-line text after it counts as two more, making 304; the oldest four are dropped
    // and early 4 is the first one held.
    for (int i = 0; i < static_cast<int>(Log::RECENT_LINES) + 2; ++i)
        Log::Line("early " + std::to_string(i));
    Log::Line("two\nlines");
    std::vector<std::string> first, second;
    rt.log().AddSink([&](std::string_view l) { first.emplace_back(l); });
    // The held lines were handed to the first sink when it attached, so the second one gets only
    // what is written from here on.
    rt.log().AddSink([&](std::string_view l) { second.emplace_back(l); });
    Log::Line("later");

    // The last RECENT_LINES are held.
    ASSERT_EQ(first.size(), Log::RECENT_LINES + 1);
    EXPECT_EQ(first.front(), "early 4");
    EXPECT_EQ(first[first.size() - 4], "early 301");
    EXPECT_EQ(first[first.size() - 3], "two");
    EXPECT_EQ(first[first.size() - 2], "lines");
    EXPECT_EQ(first.back(), "later");
    EXPECT_EQ(second, std::vector<std::string>{"later"});
}

// A behaviour whose coroutine counts its own resumptions, which shows whether a routine is still
// being run after a scene load.
class Counter final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Counter";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Counter>(*this); }
    Routine Tick() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
    int ticks = 0;
};

TEST(Runtime, SceneLoadEndsOldRoutinesAndKeepsSurvivorsWithTheirState) {
    Runtime rt;
    rt.RegisterScene("S", [] {
        std::vector<std::unique_ptr<GameObject>> roots;
        roots.push_back(std::make_unique<GameObject>("Local"));
        roots.back()->AddComponent<Counter>();
        roots.push_back(std::make_unique<GameObject>("Keeper"));
        roots.back()->AddComponent<Counter>();
        return roots;
    });
    // T has no roots, so whatever is found after its load has survived from S.
    rt.RegisterScene("T", [] { return std::vector<std::unique_ptr<GameObject>>{}; });
    rt.LoadSceneNow("S");
    GameObject* keeper = rt.FindObject("/Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    auto* kept = keeper->GetComponent<Counter>();
    auto* local = rt.FindObject("/Local")->GetComponent<Counter>();
    kept->StartCoroutine(kept->Tick());
    local->StartCoroutine(local->Tick());
    rt.Frame(DT);
    rt.LoadScene("T");
    rt.Frame(DT);
    EXPECT_EQ(rt.FindObject("/Local"), nullptr);
    // Comparing the pointer, not just the name, shows that the survivor is the same object and was
    // not rebuilt.
    ASSERT_EQ(rt.FindObject("/Keeper"), keeper);
    // Taken after the load and compared as a difference, so the check does not depend on how many
    // ticks came earlier. Two frames must add exactly two, which also rules out a routine that was
    // restarted alongside the old one.
    const int before = kept->ticks;
    rt.Frame(DT);
    rt.Frame(DT);
    EXPECT_EQ(kept->ticks, before + 2);
    // Keeper's counter is the only one left; the one on Local has gone from the list along with
    // its object.
    EXPECT_EQ(rt.Behaviours().size(), 1u);
}

TEST(Runtime, ReparentingKeepsWorldPlacementOrLocalValues) {
    Runtime rt;
    GameObject* p = rt.AddRoot(std::make_unique<GameObject>("P"));
    p->transform().localPosition = {10, 0, 0};
    p->transform().localScale = {2, 2, 2};
    p->transform().localRotation = Quaternion::AngleAxis(90, {0, 0, 1});
    GameObject* c = rt.AddRoot(std::make_unique<GameObject>("C"));
    c->transform().localPosition = {10, 4, 0};

    c->SetParent(p, Placement::KeepWorld);
    EXPECT_EQ(c->parent(), p);
    EXPECT_NEAR(c->transform().position().x, 10, 1e-5);
    EXPECT_NEAR(c->transform().position().y, 4, 1e-5);
    // The parent's scale is 2, so keeping the world scale at 1 means a local scale of one half.
    EXPECT_NEAR(c->transform().lossyScale().x, 1, 1e-5);
    EXPECT_NEAR(c->transform().localPosition.x, 2, 1e-5);  // (0, 4) / 2, rotated back by 90 degrees
    EXPECT_NEAR(c->transform().localPosition.y, 0, 1e-5);

    GameObject* d = rt.AddRoot(std::make_unique<GameObject>("D"));
    d->transform().localPosition = {1, 0, 0};
    d->SetParent(p, Placement::KeepLocal);
    EXPECT_EQ(d->transform().localPosition, (Vector3{1, 0, 0}));
    // Local (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0), then moved
    // by the parent's position to (10, 2, 0).
    EXPECT_NEAR(d->transform().position().y, 2, 1e-5);
    // C and D were roots until they got a parent; only P remains in the list.
    EXPECT_EQ(rt.Roots().size(), 1u);
    EXPECT_EQ(rt.FindObject("/P/D"), d);
}

TEST(Runtime, TemplatesCopyDeeplyAndPointInsideReferencesIntoTheCopy) {
    Runtime rt;
    GameObject* outside = rt.AddRoot(std::make_unique<GameObject>("Outside"));
    auto stored = std::make_shared<GameObject>("Story");
    auto* rootProbe = stored->AddComponent<Probe>(nullptr, "root");
    auto* child = stored->AddChild(std::make_unique<GameObject>("Bubble"));
    auto* childProbe = child->AddComponent<Probe>(nullptr, "child");
    rootProbe->target = child;     // inside the template
    childProbe->target = outside;  // outside it
    child->SetActive(false);
    Template tmpl("Story", stored);

    // Two copies are made so that a reference leading into the other copy, or back into the
    // template, would be noticed.
    GameObject* a = Instantiate(tmpl, outside);
    GameObject* b = Instantiate(tmpl, outside);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Path(), "/Outside/Story");
    GameObject* bubble = a->Find("Bubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_NE(bubble, child);
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_EQ(a->GetComponent<Probe>()->target, bubble);
    EXPECT_EQ(b->GetComponent<Probe>()->target, b->Find("Bubble"));
    EXPECT_EQ(bubble->GetComponent<Probe>()->target, outside);
    EXPECT_EQ(a->GetComponent<Probe>()->tag, "root");
    // The stored tree is untouched and never came to life.
    EXPECT_EQ(rootProbe->target, child);
    // Instantiate reads the stored tree but never adds it to the runtime, so its components get no
    // callbacks.
    EXPECT_FALSE(stored->isLive());
}

// A copy constructor that copies what its Describe lists: the fields, in the types they
// have (a proxy field included), and none of the state.
class Copied final : public Typed<Copied, Behaviour> {
  public:
    // The copy constructor names only the base, so the members here begin at their defaults, and
    // CopyFieldsFrom then fills those that Describe passes to Field. A new member left out of
    // Describe would silently keep its default in copies.
    static constexpr std::string_view TYPE = "Copied";
    std::string word;
    std::vector<int32_t> counts;
    int32_t steps = 0;   // state
    bool shown = false;  // behind a proxy field

    Copied() = default;
    Copied(const Copied& other) : Typed(other) { CopyFieldsFrom(other); }
    void Describe(Describer& d) override {
        d.Field("word", word);
        d.State("steps", steps);
        d.Field("counts", counts);
        // Describe serves for reading and for writing. The local is loaded from shown before the
        // Field call, which may overwrite it, and is stored back afterwards; without the last step
        // a copied value would be lost.
        int32_t shownAsNumber = shown ? 1 : 0;
        d.Field("shown", shownAsNumber);
        shown = shownAsNumber != 0;
    }
};

TEST(Runtime, ACopyTakesEveryDescribedFieldAndNoneOfTheState) {
    Copied original;
    original.word = "apple";
    original.counts = {1, 2};
    // Not the default, so that state copied by mistake would show up as 7 instead of 0.
    original.steps = 7;
    original.shown = true;
    const auto copy = original.Clone();
    const auto& c = static_cast<const Copied&>(*copy);
    EXPECT_EQ(c.word, "apple");
    EXPECT_EQ(c.counts, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(c.shown);
    EXPECT_EQ(c.steps, 0);
    EXPECT_EQ(original.steps, 7);
}

TEST(Runtime, AnExceptionInACallbackIsReportedAndTheFrameGoesOn) {
    Runtime rt;
    std::vector<std::string> errors;
    rt.SetErrorHandler([&](std::string_view e) { errors.emplace_back(e); });
    GameObject* root = rt.AddRoot(std::make_unique<GameObject>("Root"));
    auto* bad = root->AddComponent<Probe>();
    bad->onUpdate = [] { throw std::runtime_error("broken"); };
    auto* good = root->AddComponent<Probe>();
    good->onUpdate = [&] { good->Bump(); };
    rt.Frame(DT);
    rt.Frame(DT);
    EXPECT_EQ(good->count, 2);
    // One report per frame: a behaviour that throws is not switched off, and is called again in
    // the next frame.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Probe.Update threw: broken");
}

TEST(Runtime, HooksListenersAndServiceSlotsLastAsLongAsTheirHandles) {
    Journal j;
    // Held by pointer so that the runtime can be destroyed before the handles and services made
    // from it.
    auto rt = std::make_unique<Runtime>();
    rt->RegisterScene("S", [] { return std::vector<std::unique_ptr<GameObject>>{}; });
    Subscription hook = rt->AddFrameHook(FramePhase::Input, [&](double) { j.push_back("hook"); });
    Subscription loaded =
        rt->AddSceneLoadedListener([&](const std::string&) { j.push_back("loaded"); });
    // A hook that ends itself while the phase runs: the others of the phase still run.
    Subscription once;
    // The callback captures the handle variable by reference, so it is declared first and assigned
    // here. By the time the hook runs, the handle is set and can be reset from inside its own
    // call.
    once = rt->AddFrameHook(FramePhase::Input, [&](double) {
        j.push_back("once");
        once.Reset();
    });
    rt->Frame(DT);
    rt->LoadSceneNow("S");
    EXPECT_EQ(j, (Journal{"hook", "once", "loaded"}));

    hook.Reset();
    loaded.Reset();
    rt->Frame(DT);
    rt->LoadSceneNow("S");
    // Still the three entries from before: the two handles just reset and the hook that ended
    // itself add nothing.
    EXPECT_EQ(j.size(), 3u);

    // A service empties its slot when it goes, unless a second one has taken it.
    auto first = std::make_unique<Input>(*rt);
    {
        Input second(*rt);
        // The first service goes after the second has taken the slot, so its destructor must leave
        // the slot alone.
        first.reset();
        EXPECT_EQ(rt->services().input, &second);
    }
    EXPECT_EQ(rt->services().input, nullptr);

    // Services and handles that outlive their runtime do nothing when they go.
    first = std::make_unique<Input>(*rt);
    hook = rt->AddFrameHook(FramePhase::Draw, [](double) {});
    // Both the hook handle and the input service are still alive here, so their later cleanup must
    // not reach into the destroyed runtime.
    rt.reset();
    EXPECT_FALSE(hook.active());
    first.reset();
}

TEST(Runtime, ACachedReferenceReadsNullOnceItsComponentsObjectHasGone) {
    Journal j;
    Runtime rt;
    GameObject* target = rt.AddRoot(std::make_unique<GameObject>("Target"));
    // Ref does not keep the component alive; it turns null when the object is really destroyed,
    // which is at the end of the Frame below.
    Ref<Probe> ref = target->AddComponent<Probe>(&j, "T");
    EXPECT_NE(ref.get(), nullptr);
    GameObject::Destroy(target);
    rt.Frame(DT);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref);
}

// Claims a shared slot on Awake and gives it back on OnDestroy. Both statics are single C++
// objects, yet what they read and write belongs to the current runtime.
class Screen final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Screen";
    static inline InstanceSlot<Screen> Instance;
    static inline PerRuntime<int> Visits{0};
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Screen>(*this); }
    void Awake() override {
        Instance.Claim(this);
        Visits = Visits + 1;
    }
    void OnDestroy() override { Instance.Release(this); }
};

TEST(Runtime, InstanceSlotsAndStaticValuesBelongToTheirRuntime) {
    Runtime first;
    Screen* a = first.AddRoot(std::make_unique<GameObject>("A"))->AddComponent<Screen>();
    Screen* b = first.AddRoot(std::make_unique<GameObject>("B"))->AddComponent<Screen>();
    EXPECT_EQ(Screen::Instance.get(), a);  // a live one keeps the slot
    // The second screen did not get the slot, but its Awake ran and was counted all the same.
    EXPECT_EQ(Screen::Visits, 2);
    {
        Runtime second;  // current while it lives
        EXPECT_EQ(Screen::Instance.get(), nullptr);
        EXPECT_EQ(Screen::Visits, 0);
        Screen* c = second.AddRoot(std::make_unique<GameObject>("C"))->AddComponent<Screen>();
        EXPECT_EQ(Screen::Instance.get(), c);
    }
    // The inner runtime has ended, so the first is current again with its slot as it was.
    EXPECT_EQ(Screen::Instance.get(), a);
    GameObject::Destroy(a->gameObject());
    first.Frame(DT);
    // The screen on B is still alive, but the slot is not passed on to it; it stays empty until
    // another Awake claims it.
    EXPECT_EQ(Screen::Instance.get(), nullptr);  // emptied when its holder goes
    Screen* d = first.AddRoot(std::make_unique<GameObject>("D"))->AddComponent<Screen>();
    EXPECT_EQ(Screen::Instance.get(), d);
    (void)b;
}

TEST(Runtime, RandomRangeIsHalfOpenAndSeedable) {
    auto draw = [](uint32_t seed) {
        // A fresh runtime for each call, so the sequence depends on the seed and not on earlier
        // draws.
        Runtime rt({"1", seed});
        std::vector<int> v;
        for (int i = 0; i < 200; ++i)
            v.push_back(Random::Range(0, 3));
        return v;
    };
    auto first = draw(7);
    EXPECT_EQ(first, draw(7));
    EXPECT_NE(first, draw(8));
    for (int v : first)
        EXPECT_TRUE(v >= 0 && v < 3);
    // Guards against a range that stops one short: 2 is the largest value allowed and must turn up
    // among the 200 draws.
    EXPECT_NE(std::count(first.begin(), first.end(), 2), 0);
    Runtime rt;
    // An empty range gives its lower bound; the next one holds a single value, as its upper bound
    // of -1 is excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(-2, -1), -2);
}

}  // namespace
}  // namespace pw
