// The letter grid and the word list: which rows a letter gets, in which order, how they
// are built, and the two views.
#include <gtest/gtest.h>

#include "dictionary_stage.h"

namespace pw {
namespace {

using test::DictionaryStage;
using Strings = std::vector<std::string>;

// The words starting with A are spread among the B words, so a list must both filter and keep the
// order. "ant" differs from "Ant" only in case, which shows whether the match is case-sensitive.
DictionaryStage::Setup Words() {
    return {.words = {"Apple", "Ball", "Ant", "ant", "Arm", "Bee"}, .clips = {}};
}

TEST(WordList, StartsOnTheLettersWithTheTemplatesHidden) {
    DictionaryStage s(Words());
    EXPECT_TRUE(s.manager->canvasLetter->activeSelf());
    EXPECT_FALSE(s.manager->canvasPlay->activeSelf());
    EXPECT_FALSE(s.manager->entry->activeSelf());
    EXPECT_FALSE(s.manager->entryImage->activeSelf());
    EXPECT_FALSE(s.manager->entryText->activeSelf());
    EXPECT_EQ(PictionaryManager::Instance, s.manager);
    // Only the single-letter children are letter buttons.
    EXPECT_EQ(s.manager->panelLetter->Find("Title")->GetComponent<Button>()->listenerCount(), 0u);
    EXPECT_EQ(s.manager->panelLetter->Find("A")->GetComponent<Button>()->listenerCount(), 1u);
}

// The template stays in the content as its first child, so "Entry" heads the names and the copies
// follow in dictionary order, without "ant".
TEST(WordList, ALetterListsItsWordsInOrderAlternatingSides) {
    DictionaryStage s(Words());
    s.Choose("A");
    EXPECT_EQ(s.RowNames(), (Strings{"Entry", "Apple", "Ant", "Arm"}));
    EXPECT_EQ(s.manager->tmpChar->text, "A  a");
    EXPECT_TRUE(s.manager->canvasPlay->activeSelf());
    EXPECT_FALSE(s.manager->canvasLetter->activeSelf());

    // The side follows the row's place in the list, not the word's place in the dictionary: Apple,
    // Ant and Arm stand at 0, 2 and 4 there, all even, and would otherwise share one side.
    const Alignment sides[] = {Alignment::MiddleLeft, Alignment::MiddleRight,
                               Alignment::MiddleLeft};
    const char* words[] = {"Apple", "Ant", "Arm"};
    for (int i = 0; i < 3; ++i) {
        GameObject* row = s.Row(words[i]);
        EXPECT_TRUE(row->activeSelf()) << words[i];
        EXPECT_EQ(row->GetComponent<GridLayout>()->childAlignment, sides[i]) << words[i];
    }
}

TEST(WordList, ARowIsItsPictureThenOneTilePerLetter) {
    DictionaryStage s(Words());
    s.Choose("A");
    GameObject* row = s.Row("Ant");
    Strings children;
    for (const auto& child : row->children())
        children.push_back(child->name());
    // The template's own (hidden) child comes first.
    EXPECT_EQ(children, (Strings{"EntryText", "EntryImage", "Tile", "Tile", "Tile"}));

    GameObject* picture = row->Find("EntryImage");
    EXPECT_TRUE(picture->activeSelf());
    const Image* icon = picture->Find("ImgIcon")->GetComponent<Image>();
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name, "pics/Ant");

    const Strings letters = {"A", "n", "t"};
    const auto tiles = s.Tiles("Ant");
    ASSERT_EQ(tiles.size(), 3u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_TRUE(tiles[i]->activeSelf());
        // 0.9 is the resting scale; a tile grows to 1 only while its word is spoken.
        EXPECT_EQ(tiles[i]->transform().localScale, (Vector3{0.9f, 0.9f, 1}));
        EXPECT_EQ(tiles[i]->Find("TmpText")->GetComponent<RichTextLabel>()->text, letters[i]);
    }
}

// A's three rows would leave a counter at 3, an odd number, and so put Ball on the right if
// choosing a letter did not start it again.
TEST(WordList, ChoosingAnotherLetterLeavesOnlyItsRows) {
    DictionaryStage s(Words());
    s.Choose("A");
    s.manager->OnClickBackToLetters();
    EXPECT_TRUE(s.manager->canvasLetter->activeSelf());
    EXPECT_FALSE(s.manager->canvasPlay->activeSelf());
    s.Choose("B");
    EXPECT_EQ(s.RowNames(), (Strings{"Entry", "Ball", "Bee"}));
    EXPECT_EQ(s.manager->tmpChar->text, "B  b");
    // The row counter starts again: B's first row keeps the template's side.
    EXPECT_EQ(s.Row("Ball")->GetComponent<GridLayout>()->childAlignment, Alignment::MiddleLeft);
    EXPECT_EQ(s.Row("Bee")->GetComponent<GridLayout>()->childAlignment, Alignment::MiddleRight);
}

// Calls the handler directly, because Choose would also run the frame and hide the state in
// between. The pointer to the old row is good only until that frame, which removes the row.
TEST(WordList, OldRowsAreHiddenInTheFrameTheNewOnesAreBuilt) {
    DictionaryStage s(Words());
    s.Choose("A");
    GameObject* apple = s.Row("Apple");
    s.manager->OnClickAlphabet("B");
    // Until the frame ends the old row is still there, but no layout places it.
    EXPECT_FALSE(apple->activeSelf());
    s.rt.Frame(test::DT);
    EXPECT_EQ(s.RowNames(), (Strings{"Entry", "Ball", "Bee"}));
}

TEST(WordList, LowerCaseWordsAndLettersWithoutWordsListNothing) {
    DictionaryStage s(Words());
    // Goes through the handler because the stage has buttons for A and B only. The loop ends on Z,
    // so the check after it sees the list of a letter without words, with the rows of the earlier
    // letters gone.
    for (char c = 'A'; c <= 'Z'; ++c) {
        s.manager->OnClickAlphabet(std::string(1, c));
        s.rt.Frame(test::DT);
        EXPECT_EQ(s.manager->content->Find("ant"), nullptr) << c;
    }
    // "Z" has no word: only the template is left.
    EXPECT_EQ(s.RowNames(), (Strings{"Entry"}));
}

TEST(WordList, BackGoesToTheMainMenu) {
    DictionaryStage s(Words());
    s.manager->OnClickBack();
    s.rt.Frame(test::DT);
    EXPECT_EQ(s.rt.sceneName(), "2_MainMenu");
    // Leaving the scene also clears the static Instance, so nothing can reach the old manager
    // through it.
    EXPECT_EQ(PictionaryManager::Instance, nullptr);
}

// Errors are what would break the screen; words it lists oddly or shows without a
// picture or a voice are only warnings.
TEST(WordList, TheContentCheckTellsWhatWouldBreakTheScreenFromWhatItHandles) {
    // Both words lead to the clip "Apple", because the clip name is the word capitalised. That is
    // why "apple" gets a warning for its first letter but none for a missing voice.
    DictionaryStage s({.words = {"Apple", "apple"}, .clips = {{"Apple", 0.5}}});
    std::vector<std::string> problems, warnings;
    s.manager->CheckContent(problems);
    s.manager->CheckContentWarnings(warnings);
    EXPECT_EQ(problems, Strings{});
    EXPECT_EQ(warnings, Strings{"pictionries[1]: \"apple\" does not begin with an upper-case "
                                "letter, so no letter lists it"});

    // Each change from here on breaks one thing. The name "EntryText" matters because the
    // highlight leaves children of that name alone, so tiles copied from such a template would
    // stay unlit.
    s.manager->entry->SetName("Row");
    s.manager->entryText->SetName("EntryText");
    // There is no clip for "Ant" in the pack, so this word now lacks a voice and, after the next
    // line, a picture too.
    s.manager->pictionries[0].word = "Ant";
    s.manager->pictionries[0].image = nullptr;
    s.manager->tmpChar = nullptr;
    problems.clear();
    warnings.clear();
    s.manager->CheckContent(problems);
    s.manager->CheckContentWarnings(warnings);
    // The order is that of the check and not of the changes above: tmpChar was cleared last but is
    // reported first.
    EXPECT_EQ(problems,
              (Strings{"tmpChar: not set",
                       "entry: is named \"Row\", the row template must be named \"Entry\"",
                       "entryText: is named \"EntryText\", so its copies, which keep that "
                       "name, would never light up"}));
    // Warnings come entry by entry, so both of entry 0 stand before the one of entry 1.
    EXPECT_EQ(warnings,
              (Strings{"pictionries[0]: \"Ant\" has no image",
                       "pictionries[0]: no audio clip at \"pictionary/Ant\"",
                       "pictionries[1]: \"apple\" does not begin with an upper-case letter, so "
                       "no letter lists it"}));
}

}  // namespace
}  // namespace pw
