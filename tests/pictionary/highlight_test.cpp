// A touched row: its word is spoken and its tiles light up for as long as the clip
// lasts, one word at a time on the whole screen.
#include <gtest/gtest.h>

#include "dictionary_stage.h"

namespace pw {
namespace {

using test::DictionaryStage;
using test::DT;

constexpr Color GREEN{0, 1, 0, 1};
constexpr Color WHITE{1, 1, 1, 1};

DictionaryStage::Setup Words() {
    return {.words = {"Ant", "Arm", "Axe"}, .clips = {{"Ant", 1.2}, {"Arm", 0.5}}};
}

// Whether every tile of the row is lit (scale 1, green) or resting (0.9, white).
enum class Look { Lit, Resting };
void ExpectTiles(const DictionaryStage& s, std::string_view word, Look look) {
    const float scale = look == Look::Lit ? 1.0f : 0.9f;
    ASSERT_FALSE(s.Tiles(word).empty()) << word;
    for (GameObject* tile : s.Tiles(word)) {
        EXPECT_EQ(tile->transform().localScale, (Vector3{scale, scale, 1})) << word;
        EXPECT_EQ(tile->GetComponent<Image>()->color, look == Look::Lit ? GREEN : WHITE) << word;
    }
}

// Neither the picture nor the template's own "EntryText" child ever changes.
void ExpectUntouched(const DictionaryStage& s, std::string_view word) {
    for (const char* name : {"EntryImage", "EntryText"}) {
        GameObject* child = s.Row(word)->Find(name);
        EXPECT_EQ(child->transform().localScale, Vector3::One()) << word << " " << name;
        if (auto* image = child->GetComponent<Image>()) {
            EXPECT_EQ(image->color, WHITE) << word << " " << name;
        }
    }
}

TEST(Highlight, TheClipNameIsTheWordCapitalised) {
    const std::pair<const char*, const char*> cases[] = {
        {"Apple", "Apple"}, {"apple", "Apple"},         {"APPLE", "Apple"},
        {"yO-YO", "Yo-yo"}, {"ice Cream", "Ice cream"}, {"", ""},
    };
    for (const auto& [row, clip] : cases)
        EXPECT_EQ(PictionaryItem::ClipName(row), clip) << row;
}

TEST(Highlight, EachRowLoadsItsClipAndSaysSo) {
    DictionaryStage s({.words = {"Banana", "bANANA"}, .clips = {{"Banana", 0.5}}});
    s.Choose("B");
    s.rt.Frame(DT);  // the row starts
    auto* item = s.Row("Banana")->GetComponent<PictionaryItem>();
    ASSERT_TRUE(item->audioClip());
    EXPECT_EQ(item->audioClip()->name, "pictionary/Banana");
    EXPECT_EQ(s.Count("ClipName : Banana"), 1);
    // The template itself never starts.
    EXPECT_EQ(s.Count("ClipName : Entry"), 0);
}

TEST(Highlight, TilesStayLitForTheClipsLength) {
    DictionaryStage s(Words());
    s.Choose("A");
    s.rt.Frame(DT);
    s.Touch("Ant");
    // At once, in the frame of the touch.
    EXPECT_TRUE(s.manager->isPlaying);
    ExpectTiles(s, "Ant", Look::Lit);
    ExpectUntouched(s, "Ant");
    AudioSource* first = s.audioManager->audioSourceSounds[0];
    ASSERT_TRUE(first->clip());
    EXPECT_EQ(first->clip()->name, "pictionary/Ant");

    s.Run(1.2 - DT);
    EXPECT_TRUE(s.manager->isPlaying);
    ExpectTiles(s, "Ant", Look::Lit);
    s.rt.Frame(DT);
    EXPECT_FALSE(s.manager->isPlaying);
    ExpectTiles(s, "Ant", Look::Resting);
    ExpectUntouched(s, "Ant");
    EXPECT_TRUE(s.errors.empty());
}

TEST(Highlight, OneWordAtATime) {
    DictionaryStage s(Words());
    s.Choose("A");
    s.rt.Frame(DT);
    s.Touch("Ant");
    s.rt.Frame(DT);
    s.Touch("Arm");
    ExpectTiles(s, "Arm", Look::Resting);
    EXPECT_FALSE(s.audioManager->audioSourceSounds[1]->isPlaying());
    // Nor can the pupil go back to the letters while a word speaks.
    s.manager->OnClickBackToLetters();
    EXPECT_TRUE(s.manager->canvasPlay->activeSelf());

    s.Run(1.2);
    EXPECT_FALSE(s.manager->isPlaying);
    s.Touch("Arm");
    EXPECT_TRUE(s.manager->isPlaying);
    ExpectTiles(s, "Arm", Look::Lit);
    s.Run(0.5);
    EXPECT_FALSE(s.manager->isPlaying);
    ExpectTiles(s, "Arm", Look::Resting);
}

TEST(Highlight, ARowWithoutAClipLightsForOneSecond) {
    DictionaryStage s(Words());
    s.Choose("A");
    s.rt.Frame(DT);
    EXPECT_EQ(s.Count("ClipName : Axe"), 1);
    s.Touch("Axe");
    ExpectTiles(s, "Axe", Look::Lit);
    s.Run(1.0 - DT);
    EXPECT_TRUE(s.manager->isPlaying);
    s.rt.Frame(DT);
    EXPECT_FALSE(s.manager->isPlaying);
    ExpectTiles(s, "Axe", Look::Resting);
}

TEST(Highlight, BackWorksWhileAWordSpeaks) {
    DictionaryStage s(Words());
    s.Choose("A");
    s.rt.Frame(DT);
    s.Touch("Ant");
    s.manager->OnClickBack();
    s.rt.Frame(DT);
    EXPECT_EQ(s.rt.sceneName(), "2_MainMenu");
    EXPECT_TRUE(s.errors.empty());
}

TEST(Highlight, ARowRemovedWhileItSpeaksFreesTheScreen) {
    DictionaryStage s(Words());
    s.Choose("A");
    s.rt.Frame(DT);
    s.Touch("Ant");
    // A content control (or a script) may rebuild the list mid-word.
    s.manager->OnClickAlphabet("A");
    s.rt.Frame(DT);
    EXPECT_FALSE(s.manager->isPlaying);
    s.rt.Frame(DT);
    s.Touch("Arm");
    EXPECT_TRUE(s.manager->isPlaying);
}

}  // namespace
}  // namespace pw
