/*
 * Plays a silent 75-second song through a hand-built scene and checks when the letters and the
 * words of the sung line change colour. The stage enters the scene, and each test then either lets
 * the source run or sets its time and runs a frame, so that SongPlay reads the new position. The
 * colours are read back from the labels: a letter through its face colour, a word through the
 * vertex colours of its glyphs. The last test covers leaving the scene.
 */
#include "listen_practise/song_play.h"

#include <gtest/gtest.h>

#include "listen_practise_stage.h"
#include "platform/audio/audio_source.h"

namespace pw {
namespace {

using test::ListenPractiseStage;
using test::Roots;

constexpr Color WHITE{1, 1, 1, 1};

Roots SongScene() {
    Roots roots;
    auto main = std::make_unique<GameObject>("Main");
    auto* source = main->AddComponent<AudioSource>();
    source->SetClip(test::Silence(75, "listen_and_practise/unit1/lesson1/abc_song"));
    auto* song = main->AddComponent<SongPlay>();
    // The order matters: entries 0 to 25 are the letters and entry 26 is the whole line, and the
    // stage's accessors index alphabets by these positions.
    for (int k = 0; k < 27; ++k) {
        auto entry = std::make_unique<GameObject>(k < 26 ? std::string(1, char('A' + k)) : "Line");
        entry->AddComponent<RectTransform>()->sizeDelta = {k < 26 ? 60.0f : 1200.0f, 60};
        auto* label = entry->AddComponent<RichTextLabel>();
        label->text = k < 26 ? std::string(1, char('A' + k))
                             : "Now I know the letters, come and sing along with me";
        song->alphabets.push_back(main->AddChild(std::move(entry)));
    }
    roots.push_back(std::move(main));
    return roots;
}

struct SongStage : ListenPractiseStage {
    SongStage() {
        rt.RegisterScene("SongPlay", [] { return SongScene(); });
        Enter("SongPlay");
    }
    // Looked up on each call, so that after a second Enter the result belongs to the new scene and
    // not to the one that was left.
    SongPlay& song() const { return *rt.FindBehaviour<SongPlay>(); }
    AudioSource& source() const { return *rt.FindBehaviour<AudioSource>(); }
    Color Letter(int k) const {
        return song().alphabets[k]->GetComponent<RichTextLabel>()->faceColor;
    }
    RichTextLabel& line() const { return *song().alphabets[26]->GetComponent<RichTextLabel>(); }
    // The shown colour of the first glyph of word k of the line.
    Color Word(int k) {
        TextLayout& layout = line().textInfo();
        return line().shownColors()[layout.words[k].firstGlyph][0];
    }
    // One frame whose timeline reads the source at `seconds`.
    void At(double seconds) {
        source().SetTime(static_cast<float>(seconds));
        Frames(1);
    }
};

TEST(SongPlay, PlayingThroughTheSongLightsEachItemOnItsTenth) {
    SongStage s;
    ASSERT_TRUE(s.source().isPlaying());  // the content's source starts by itself
    // One slot for each of the 26 letters and 11 words; -1 means the colour has not been seen yet,
    // so only its first tenth is kept.
    std::vector<int> firstGreen(37, -1), firstBlue(37, -1);
    auto colourOf = [&](int item) { return item < 26 ? s.Letter(item) : s.Word(item - 26); };
    // The time only moves while the source plays, which is why the assertion above must come
    // first. Stopping at 70 s passes the last expected change (69.2 s) and stays short of the
    // clip's 75 s end.
    while (s.source().time() < 70.0) {
        s.Frames(1);
        for (int item = 0; item < 37; ++item) {
            Color c = colourOf(item);
            if (c == SongPlay::GREEN && firstGreen[item] < 0) firstGreen[item] = s.song().time();
            if (c == SongPlay::BLUE && firstBlue[item] < 0) firstBlue[item] = s.song().time();
        }
    }
    struct Case {
        int item;  // letters 0 to 25, then the line's words
        int green, blue;
    };
    // Times are in tenths of a second: item 0 turns green at 15.9 s and blue at 47.0 s. The gap
    // varies, 311 tenths for item 0 but 301 for item 25, so both times are spelled out.
    for (Case c :
         {Case{0, 159, 470}, Case{2, 172, 483}, Case{3, 174, 485}, Case{4, 176, 487},
          Case{5, 184, 495}, Case{25, 306, 607}, Case{26 + 0, 310, 620}, Case{26 + 10, 385, 692}}) {
        EXPECT_EQ(firstGreen[c.item], c.green) << c.item;
        EXPECT_EQ(firstBlue[c.item], c.blue) << c.item;
    }
    for (int item = 0; item < 37; ++item) {
        EXPECT_GT(firstGreen[item], 0) << item;
        EXPECT_GT(firstBlue[item], firstGreen[item]) << item;
    }
    // The words keep their face colour; only their glyphs' vertices change.
    EXPECT_EQ(s.line().faceColor, WHITE);
}

TEST(SongPlay, NothingChangesBetweenRowsAndARowAppliesAgainWhenTheSongComesBack) {
    SongStage s;
    s.At(15.8);
    EXPECT_EQ(s.Letter(0), WHITE);
    s.At(15.9);
    EXPECT_EQ(s.Letter(0), SongPlay::GREEN);
    // The jump from 15.9 to 17.3 skips the third letter's green at 17.2, and it stays white:
    // passed rows are not made up for.
    s.At(17.3);  // between the third and the fourth letter
    EXPECT_EQ(s.Letter(2), WHITE);
    EXPECT_EQ(s.Letter(3), WHITE);
    s.At(47.0);
    EXPECT_EQ(s.Letter(0), SongPlay::BLUE);
    s.At(15.9);  // a looping song starts again over the colours left
    EXPECT_EQ(s.Letter(0), SongPlay::GREEN);
    EXPECT_EQ(s.Letter(1), WHITE);
}

TEST(SongPlay, OnlyKnownColoursAndItemsChangeAnything) {
    SongStage s;
    s.song().ChangeSingleLetterColor(1, 3);
    s.song().ChangeSingleLetterColor(26, 1);  // the line is not a letter
    s.song().ChangeSingleLetterColor(-1, 1);
    // The line has 11 words, so 10 is the last valid index.
    s.song().ChangeColorText(11, SongPlay::GREEN);
    s.song().ChangeColorText(-1, SongPlay::GREEN);
    EXPECT_EQ(s.Letter(1), WHITE);
    EXPECT_EQ(s.line().faceColor, WHITE);
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(s.Word(k), WHITE) << k;
    s.song().ChangeColorText(3, SongPlay::BLUE);  // "letters,": the comma is part of it
    TextLayout& layout = s.line().textInfo();
    const WordInfo& word = layout.words[3];
    for (int g = word.firstGlyph; g <= word.lastGlyph; ++g)
        for (Color c : s.line().shownColors()[g])
            EXPECT_EQ(c, SongPlay::BLUE);
    EXPECT_EQ(s.line().shownColors()[word.lastGlyph + 1][0], WHITE);  // the space after
}

TEST(SongPlay, HomeAndBackLeaveAtOnceAndOnlyBackWritesShowUnit) {
    SongStage s;
    s.song().OnClickHome();
    s.Frames(1);
    EXPECT_EQ(s.scenes.back(), "2_MainMenu");
    EXPECT_FALSE(s.prefs.HasKey("SHOW_UNIT"));
    // Leaving by Home first shows that the key is absent before Back writes it; the scene must
    // then be entered again to press Back.
    s.Enter("SongPlay");
    s.song().OnClickBack();
    s.Frames(1);
    EXPECT_EQ(s.scenes.back(), "ListenAndPractiseMenu");
    EXPECT_EQ(s.prefs.GetInt("SHOW_UNIT"), 1);
}

}  // namespace
}  // namespace pw
