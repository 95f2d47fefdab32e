// A song file (content/songs/NAME.song): a few settings, then one line per sung line,
// its onset in seconds, its voice, its words and its notes, one a syllable. The mix puts
// each line's clip, whose leading silence is already cut, at exactly its onset's sample.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "manifest.h"
#include "synth.h"
#include "voice.h"

namespace pw::content {

struct Note {
    int midi = 60;  // C4
    double beats = 1;
};

struct SongLine {
    double onset = 0;  // seconds
    const Voice* voice = nullptr;
    std::string words;
    std::vector<Note> notes;  // none: the line is spoken
    std::string where;        // FILE:LINE
};

struct Song {
    std::string file;
    std::string path;  // resource path of the mix
    std::string pathWhere;
    BackingSpec backing;
    std::vector<SongLine> lines;
};

Result<Song> ReadSong(const std::filesystem::path& file);

// The backing follows the tune: each bar takes, of the song's own chords, the one whose
// tones the long notes sung in it (held a beat or more) hold longest; the written chord of
// the bar wins a tie, and a bar without long notes keeps it. ReadSong calls it.
void ComposeChords(Song& song);

// "C4", "F#3", "Bb4", with an optional length in beats: "G4:2", "E4:0.5".
std::optional<Note> ParseNote(std::string_view text);
double NoteFrequency(int midi);

// How long line n of the song may last: up to the next line's onset (less a breath), and
// the end of the song.
double LineRoom(const Song& song, size_t n);

// Where line n's notes are sung, in seconds from its onset: each note's length in beats at
// the song's tempo, all made shorter alike when the line would not fit its room.
struct SungNote {
    double start = 0, length = 0;
    int midi = 60;
};
std::vector<SungNote> NoteTimes(const Song& song, size_t n);

// What line n's clip depends on besides its voice and words, for the build's cache.
std::string SungLineKey(const Song& song, size_t n);

// Line n of the song as it is heard: spoken as it is when it has no notes, otherwise each
// syllable set to its note's pitch and length, the consonants kept and the vowels held.
// A line too long for its room is sped up to fit. Fails when the words' syllables and the
// notes do not pair up.
// vowels, when given, is set to where each note's vowel starts, in seconds into the clip.
Result<AudioBuffer> SingLine(const Song& song, size_t n, const Spoken& spoken,
                             std::vector<double>* vowels = nullptr);

// A song is about as loud as speech; the background music plays under speech, far enough
// that a voice over it is clear.
constexpr double SongLoudness = -17;   // LUFS
constexpr double MusicLoudness = -27;  // LUFS
constexpr double SungLoudness = -16;   // LUFS, each line before it is mixed
constexpr double SungPeak = -3;        // dBTP: room for the backing under a line's peaks

// The backing sits well under the voices so the words are clear.
constexpr float BackingGain = 0.35f;
constexpr float VoiceGain = 0.9f;

// The first frame of a line starting at seconds.
size_t OnsetFrame(double seconds);

// Backing and voices mixed; clips[i] is the clip of song.lines[i]. A song without lines
// (background music) is its backing alone. The mix is set to its loudness as a whole,
// its loudest moments limited to keep the true peak under -1 dBTP. Fails naming the line whose clip
// runs past the song's end.
Result<AudioBuffer> MixSong(const Song& song, const std::vector<AudioBuffer>& clips);

// The voices of the mix alone, at the mix's loudness: what the voice check hears.
Result<AudioBuffer> MixVocals(const Song& song, const std::vector<AudioBuffer>& clips);

}  // namespace pw::content
