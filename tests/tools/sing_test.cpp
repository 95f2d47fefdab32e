// A sung line from a spoken clip: syllables paired with notes, each note's pitch and
// length, and a line that must fit before the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "psola.h"
#include "song.h"

namespace pw::content::testing {
namespace {

// "manners" as a voice would say it: a 150 Hz voice with its harmonics, and its phones.
Spoken Manners() {
    Spoken spoken;
    spoken.audio.samples.resize(SampleRate * 6 / 10);
    for (size_t i = 0; i < spoken.audio.samples.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double v = 0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin(2 * std::numbers::pi * 150 * h * t) / h;
        spoken.audio.samples[i] = static_cast<float>(0.3 * v);
    }
    spoken.phones = {{"m", 0.1}, {"ae", 0.3}, {"n", 0.35}, {"er", 0.5}, {"z", 0.6}};
    return spoken;
}

Song SongOf(std::vector<std::pair<double, std::string>> lines) {
    Song song;
    song.backing.tempo = 120;  // a beat is 0.5 s
    song.backing.length = 10;
    for (auto& [onset, notes] : lines) {
        SongLine line;
        line.onset = onset;
        line.where = "s.song:" + std::to_string(song.lines.size() + 1);
        for (size_t from = 0; from < notes.size();) {
            size_t to = notes.find(' ', from);
            if (to == std::string::npos) to = notes.size();
            line.notes.push_back(*ParseNote(std::string_view(notes).substr(from, to - from)));
            from = to + 1;
        }
        song.lines.push_back(line);
    }
    return song;
}

double MedianPitch(const AudioBuffer& audio, double from, double to) {
    const std::vector<double> pitch = TrackPitch(audio);
    std::vector<double> voiced;
    for (size_t f = static_cast<size_t>(from / PitchHop); f < pitch.size() && f * PitchHop < to;
         ++f)
        if (pitch[f] > 0) voiced.push_back(pitch[f]);
    if (voiced.empty()) return 0;
    std::nth_element(voiced.begin(), voiced.begin() + voiced.size() / 2, voiced.end());
    return voiced[voiced.size() / 2];
}

TEST(Sing, NotesNameAPitchAndALength) {
    EXPECT_EQ(ParseNote("C4")->midi, 60);
    EXPECT_EQ(ParseNote("A4")->midi, 69);
    EXPECT_EQ(ParseNote("F#3")->midi, 54);
    EXPECT_EQ(ParseNote("Bb4")->midi, 70);
    EXPECT_EQ(ParseNote("G4:2")->beats, 2);
    EXPECT_EQ(ParseNote("E4:0.5")->beats, 0.5);
    for (const char* bad : {"", "C", "H4", "C9", "C4:", "C4:0", "C4:x", "c4", "C#"})
        EXPECT_FALSE(ParseNote(bad)) << bad;
    EXPECT_NEAR(NoteFrequency(69), 440, 1e-9);
}

TEST(Sing, EachSyllableIsHeldForItsNoteAtItsPitch) {
    const Song song = SongOf({{1.0, "C4 E4:2"}});
    Result<AudioBuffer> sung = SingLine(song, 0, Manners());
    ASSERT_TRUE(sung.Ok()) << sung.Error().Line();
    // "m-ae" for half a second on C4, "n-er-z" for a second on E4.
    EXPECT_NEAR(sung.Value().Seconds(), 1.5, 0.02);
    EXPECT_NEAR(MedianPitch(sung.Value(), 0.15, 0.4), NoteFrequency(60), 3);
    EXPECT_NEAR(MedianPitch(sung.Value(), 0.7, 1.3), NoteFrequency(64), 3);
}

TEST(Sing, ALineIsSpedUpToEndBeforeTheNextOnset) {
    // The second line starts 0.2 s after the first, which has a two-beat note.
    const Song song = SongOf({{1.0, "C4 C4:2"}, {1.2, "D4 D4"}});
    Result<AudioBuffer> first = SingLine(song, 0, Manners());
    ASSERT_TRUE(first.Ok());
    EXPECT_LE(first.Value().Seconds(), 0.2);
    EXPECT_GT(first.Value().Seconds(), 0.15);
    Result<AudioBuffer> second = SingLine(song, 1, Manners());
    ASSERT_TRUE(second.Ok());
    EXPECT_NEAR(second.Value().Seconds(), 1.0, 0.02);
}

TEST(Sing, NotesThatDoNotPairWithTheSyllablesSayHowTheWordsWereSplit) {
    const Song song = SongOf({{1.0, "C4"}});
    Result<AudioBuffer> sung = SingLine(song, 0, Manners());
    ASSERT_FALSE(sung.Ok());
    EXPECT_EQ(sung.Error().Line(),
              "s.song:1: the words are sung in 2 syllables (m-ae n-er-z) but the line has 1 notes");
}

TEST(Sing, EachBarTakesTheChordItsLongNotesAreTonesOf) {
    // Four bars of 2 s, written C G C G. Bar 0 holds G and B (G's tones, only G is C's),
    // bar 1 holds E (C's), bar 2 holds G (both: the written C stays), bar 3 only a short D.
    Song song = SongOf({{0, "G3:2 B3:2"}, {2, "E3:4"}, {4, "G3:4"}, {6, "D3:0.5"}});
    song.backing.length = 8;
    song.backing.chords = {*ParseChord("C"), *ParseChord("G")};
    ComposeChords(song);
    ASSERT_EQ(song.backing.bars.size(), 4u);
    const int roots[] = {7, 0, 0, 7};
    for (size_t b = 0; b < 4; ++b)
        EXPECT_EQ(song.backing.bars[b].root, roots[b]) << "bar " << b;
}

}  // namespace
}  // namespace pw::content::testing
