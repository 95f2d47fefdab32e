// The dictionary scene of the built content pack: its letter grid, its words and its
// layout for small fingers. Skipped when the pack has not been built.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "backends/headless/headless_backend.h"
#include "pictionary/pictionary_manager.h"
#include "pictionary/pictionary_types.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"
#include "platform/core/runtime.h"
#include "platform/core/type_registry.h"
#include "platform/input/input.h"
#include "platform/res/content_pack.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"
#include "shared/shared_types.h"

namespace pw {
namespace {

// Loads the built pack into a headless runtime, then checks what it holds and drives the scene
// through its own buttons. Each test first asks PackBuilt and skips when the scene file is absent,
// then makes its own BuiltScene and asserts that a manager was found before using it. Clicks are
// followed by frames, so sizes and scroll positions are read after the runtime has run.
constexpr double DT = 1.0 / 60;
constexpr float SMALLEST_TARGET = 48;

// Members are built in the order they are declared, so the backend must stay above the resources
// that take it, and the runtime above the systems constructed on it.
struct BuiltScene {
    BuiltScene() : backend({PELLIWINK_TEST_CONTENT_DIR, {}}), resources(backend) {
        rt.services().backend = &backend;
        rt.services().resources = &resources;
        // The registry is moved into the pack below, so every type has to be registered before
        // that.
        TypeRegistry types;
        RegisterUiTypes(types);
        RegisterAnimTypes(types);
        RegisterAudioTypes(types);
        RegisterSharedTypes(types);
        RegisterPictionaryTypes(types);
        pack = std::make_unique<ContentPack>(backend, std::move(types));
        pack->SetProblemSink({});
        pack->Load();
        for (auto& root : pack->BuildScene("Pictionary"))
            rt.AddRoot(std::move(root));
        rt.Frame(DT);
        // Read after the roots are in and one frame has run; it can still be null, which the tests
        // assert against.
        manager = PictionaryManager::Instance;
    }

    Runtime rt;
    HeadlessBackend backend;
    Resources resources;
    Input input{rt};
    UiSystem ui{rt};
    AudioSystem audio{rt};
    std::unique_ptr<ContentPack> pack;
    // Not owned: the object belongs to the roots handed to the runtime.
    PictionaryManager* manager = nullptr;
};

bool PackBuilt() {
    return std::filesystem::exists(std::filesystem::path(PELLIWINK_TEST_CONTENT_DIR) /
                                   "scenes/Pictionary.json");
}

void ExpectTouchable(GameObject* object) {
    // Ends only this helper on null; the calling test carries on with its next check.
    ASSERT_NE(object, nullptr);
    Rect r = object->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(r.width, SMALLEST_TARGET) << object->Path();
    EXPECT_GE(r.height, SMALLEST_TARGET) << object->Path();
    EXPECT_GE(r.x, 0) << object->Path();
    EXPECT_GE(r.y, 0) << object->Path();
    EXPECT_LE(r.xMax(), ReferenceScreen::Width()) << object->Path();
    EXPECT_LE(r.yMax(), ReferenceScreen::Height()) << object->Path();
}

TEST(Scene, TwentySixLettersEachWithWordsAndAPicture) {
    if (!PackBuilt()) GTEST_SKIP() << "no built content pack";
    BuiltScene s;
    ASSERT_NE(s.manager, nullptr);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(s.pack->problems().empty()) << s.pack->problems().front();

    std::vector<std::string> letters;
    // Single-character names pick out the letter buttons from the panel's other children. Their
    // order is kept, so a missing, repeated or misplaced letter fails the comparison.
    for (const auto& child : s.manager->panelLetter->children())
        if (child->name().size() == 1) letters.push_back(child->name());
    std::vector<std::string> alphabet;
    for (char c = 'A'; c <= 'Z'; ++c)
        alphabet.emplace_back(1, c);
    EXPECT_EQ(letters, alphabet);

    EXPECT_GE(s.manager->pictionries.size(), 70u);
    std::set<std::string> words;
    for (const Pictionary& p : s.manager->pictionries) {
        // insert reports false in second when the word is already in the set.
        EXPECT_TRUE(words.insert(p.word).second) << "twice: " << p.word;
        EXPECT_TRUE(p.image) << p.word;
    }
    // The match is case-sensitive: "apple" would not count as a word for "A".
    for (const std::string& letter : alphabet)
        EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                [&](const std::string& w) { return w.starts_with(letter); }))
            << "no word for " << letter;
}

TEST(Scene, EveryControlIsBigEnoughForAFinger) {
    if (!PackBuilt()) GTEST_SKIP() << "no built content pack";
    BuiltScene s;
    ASSERT_NE(s.manager, nullptr);
    for (const auto& child : s.manager->panelLetter->children())
        ExpectTouchable(child.get());
    ExpectTouchable(s.manager->canvasLetter->Find("BtnBack"));

    s.manager->panelLetter->Find("X")->GetComponent<Button>()->Click();  // the longest word
    s.rt.Frame(DT);
    // A second frame, in which the new rows start, before anything is measured.
    s.rt.Frame(DT);
    ExpectTouchable(s.manager->canvasPlay->Find("BtnBack"));
    ExpectTouchable(s.manager->canvasPlay->Find("BtnBackToLetters"));
    GameObject* row = s.manager->content->Find("Xylophone");
    ExpectTouchable(row);
    // The longest row still fits its rectangle: its last tile ends inside it.
    Rect rowRect = row->GetComponent<RectTransform>()->ScreenRect();
    Rect last = row->GetChild(row->childCount() - 1)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LE(last.xMax(), rowRect.xMax());
}

TEST(Scene, ANewLetterShowsItsListFromTheTop) {
    if (!PackBuilt()) GTEST_SKIP() << "no built content pack";
    BuiltScene s;
    ASSERT_NE(s.manager, nullptr);
    auto* scroll = s.manager->content->GetComponentInParent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    s.manager->panelLetter->Find("B")->GetComponent<Button>()->Click();
    s.rt.Frame(DT);
    s.rt.Frame(DT);
    // Without room to scroll, the final position would prove nothing.
    ASSERT_GT(scroll->ScrollRange(), 0) << "B's list should be taller than the view";
    // 0 is the bottom and 1 the top, so the 1 expected at the end has to come from a reset.
    scroll->SetVerticalNormalizedPosition(0);
    s.manager->OnClickBackToLetters();
    // C's list is taller than the view too, so only the letter button moves it back.
    s.manager->panelLetter->Find("C")->GetComponent<Button>()->Click();
    s.rt.Frame(DT);
    EXPECT_EQ(scroll->verticalNormalizedPosition, 1);
}

}  // namespace
}  // namespace pw
