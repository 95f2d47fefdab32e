/*
 * Turns a written song into audio in three stages: reading and checking it, singing one line at a
 * time from its spoken clip, and summing the clips over the backing. ReadSong fills the Song and
 * has ComposeChords fit its bars to the tune; the later stages only read it. Chord choice and
 * singing both take their timing from NoteTimes, which shrinks a line to LineRoom, so the harmony
 * follows the notes as they are sung. SingLine splits the spoken phones into syllables, maps
 * output time to spoken time and hands that map to the pitch-synchronous resynthesis. Clips reach
 * the mixers in the order of the song's lines, and bad input comes back as a Failure naming its
 * place in the song file.
 */
#include "song.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>

#include "loudness.h"
#include "psola.h"
#include "resource_path.h"

namespace pw::content {

namespace {

// Splits at runs of whitespace, so blank text gives an empty list; callers test for that where at
// least one word is needed.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// An empty Status means success. The seen set lives in ReadSong across calls: it catches repeated
// keys here and later tells ReadSong which settings were written.
Status ReadSetting(Song& song, const ManifestLine& line, std::set<std::string>& seen) {
    const std::string& key = line.fields[0];
    if (Status bad = ExpectFields(line, 2, 2, "a setting and its value")) return bad;
    if (!seen.insert(key).second) return line.Fail("\"" + key + "\" is set twice");
    const std::string& value = line.fields[1];
    double number = 0;
    if (key == "path") {
        if (auto problem = ResourcePathProblem(value)) return line.Fail(*problem);
        song.path = value;
        song.pathWhere = line.Where();
    } else if (key == "tempo") {
        if (!ParseNumber(value, number) || number < 30 || number > 240)
            return line.Fail("tempo must be beats a minute between 30 and 240");
        song.backing.tempo = number;
    } else if (key == "length") {
        if (!ParseNumber(value, number) || number <= 0 || number > 600)
            return line.Fail("length must be seconds between 0 and 600");
        song.backing.length = number;
    } else if (key == "loop") {
        if (value != "yes" && value != "no") return line.Fail("loop must be yes or no");
        song.backing.loop = value == "yes" ? Looping::Yes : Looping::No;
    } else if (key == "chords") {
        // A blank value adds nothing and passes here; ReadSong refuses a song whose chord list is
        // still empty at the end.
        for (const std::string& name : Words(value)) {
            auto chord = ParseChord(name);
            if (!chord)
                return line.Fail("unknown chord \"" + name + "\" (such as C, F#, Bb, Am, G7)");
            song.backing.chords.push_back(*chord);
        }
    } else if (key == "pattern") {
        // Cleared so the written steps replace what the spec held instead of following it. A rest
        // is stored as 0, so "1 - 5" becomes 1, 0, 5.
        song.backing.pattern.clear();
        for (const std::string& step : Words(value)) {
            if (step == "-")
                song.backing.pattern.push_back(0);
            else if (step == "1" || step == "3" || step == "5" || step == "7" || step == "8")
                song.backing.pattern.push_back(step[0] - '0');
            else
                return line.Fail("a pattern step is 1, 3, 5, 7, 8 or - (a rest), not \"" + step +
                                 "\"");
        }
        if (song.backing.pattern.empty()) return line.Fail("the pattern has no steps");
    } else {
        return line.Fail("unknown setting \"" + key +
                         "\" (path, tempo, chords, pattern, length, loop)");
    }
    return {};
}

bool InChord(const Chord& chord, int pitchClass) {
    // The second % 12 keeps the interval in 0 to 11, as C++ gives a negative remainder for a
    // negative left side. With root 9 and pitch class 0, -9 becomes 3, a minor third, so the note
    // belongs to the minor chord and not to the major one.
    const int step = ((pitchClass - chord.root) % 12 + 12) % 12;
    return step == 0 || step == (chord.minor ? 3 : 4) || step == 7 || (chord.seventh && step == 10);
}

bool SameChord(const Chord& a, const Chord& b) {
    return a.root == b.root && a.minor == b.minor && a.seventh == b.seventh;
}

}  // namespace

// Needs tempo, length, chords and lines already set. Without chords or lines it returns early and
// leaves the bars as they were.
void ComposeChords(Song& song) {
    BackingSpec& backing = song.backing;
    if (backing.chords.empty() || song.lines.empty()) return;
    const double beat = 60.0 / backing.tempo, bar = 4 * beat;
    // Rounded up so a partial last bar gets a chord too: at tempo 120 a bar is 2 s, and a 15 s
    // song has 8 bars.
    const size_t bars = static_cast<size_t>(std::ceil(backing.length / bar));
    // For each bar, the seconds that long notes are held on each of the twelve pitch classes.
    std::vector<std::array<double, 12>> held(bars, std::array<double, 12>{});
    for (size_t n = 0; n < song.lines.size(); ++n) {
        const std::vector<SungNote> times = NoteTimes(song, n);
        for (size_t i = 0; i < times.size(); ++i) {
            // Lengths are those after NoteTimes has fitted the line, so a one-beat note that was
            // squeezed no longer counts. The small slack keeps an exact beat from being lost to
            // rounding.
            if (times[i].length < beat - 1e-9) continue;
            // A note's whole length goes to the bar it starts in, even when it rings into the next
            // one.
            const auto b = static_cast<size_t>((song.lines[n].onset + times[i].start) / bar);
            if (b < bars) held[b][static_cast<size_t>(times[i].midi % 12)] += times[i].length;
        }
    }
    backing.bars.clear();
    for (size_t b = 0; b < bars; ++b) {
        const auto score = [&](const Chord& chord) {
            double sum = 0;
            for (int pc = 0; pc < 12; ++pc)
                if (InChord(chord, pc)) sum += held[b][static_cast<size_t>(pc)];
            return sum;
        };
        // The song's chords repeat in written order, one a bar: with three chords, bar 4 (counted
        // from 0) starts from the second.
        Chord best = backing.chords[b % backing.chords.size()];
        double bestScore = score(best);
        // A rival must win by more than rounding error, so a tie keeps the written chord, as does
        // a bar with no long notes, where every score is 0.
        for (const Chord& chord : backing.chords)
            if (!SameChord(chord, best) && score(chord) > bestScore + 1e-9)
                best = chord, bestScore = score(chord);
        backing.bars.push_back(best);
    }
}

Result<Song> ReadSong(const std::filesystem::path& file) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(file);
    if (!lines.Ok()) return lines.Error();
    Song song;
    song.file = file.string();
    std::set<std::string> seen;
    for (const ManifestLine& line : lines.Value()) {
        const std::string& first = line.fields[0];
        // A leading digit or minus marks a sung line, and anything else is a setting. The minus is
        // let through so that a negative onset gets the message about onsets, not one about an
        // unknown setting. The cast is needed because isdigit is undefined for negative char
        // values.
        if (first.empty() ||
            !(std::isdigit(static_cast<unsigned char>(first[0])) || first[0] == '-')) {
            if (Status bad = ReadSetting(song, line, seen)) return *bad;
            continue;
        }
        if (Status bad =
                ExpectFields(line, 3, 4, "an onset in seconds, a voice, the words and their notes"))
            return *bad;
        SongLine sung;
        sung.where = line.Where();
        if (!ParseNumber(first, sung.onset) || sung.onset < 0)
            return line.Fail("the onset \"" + first + "\" is not a number of seconds");
        sung.voice = FindVoice(line.fields[1]);
        if (!sung.voice)
            return line.Fail("unknown voice \"" + line.fields[1] + "\" (known: " + VoiceNames() +
                             ")");
        sung.words = line.fields[2];
        // Three fields leave notes empty, which marks the line as spoken; a fourth field that
        // holds no notes is an error instead.
        if (line.fields.size() == 4) {
            for (const std::string& name : Words(line.fields[3])) {
                auto note = ParseNote(name);
                if (!note)
                    return line.Fail("\"" + name +
                                     "\" is not a note (such as C4, F#3, Bb4, G4:2 or E4:0.5)");
                sung.notes.push_back(*note);
            }
            if (sung.notes.empty()) return line.Fail("the line has no notes");
        }
        song.lines.push_back(std::move(sung));
    }
    // A missing setting has no line of its own, so these failures point at the file's first line.
    const std::string where = song.file + ":1";
    if (song.path.empty()) return Failure{where, "the song has no path setting"};
    if (song.backing.chords.empty()) return Failure{where, "the song has no chords setting"};
    // Asked of seen because the number stored in backing does not show whether the file set it.
    if (!seen.count("tempo")) return Failure{where, "the song has no tempo setting"};
    if (!seen.count("length")) return Failure{where, "the song has no length setting"};
    // Checked after the loop because the length setting may stand below the sung lines. An onset
    // equal to the length is refused too.
    for (const SongLine& sung : song.lines)
        if (sung.onset >= song.backing.length)
            return Failure{sung.where, "the onset is past the song's length"};
    ComposeChords(song);
    return song;
}

// Rounds to the nearest frame, so a product that lands just under a whole number does not start a
// frame early. Both mixers use it, which keeps their voices aligned.
size_t OnsetFrame(double seconds) {
    return static_cast<size_t>(std::llround(seconds * SampleRate));
}

// The clips vector must hold an entry for each line, in the same order, as it is indexed by line
// number.
Result<AudioBuffer> MixSong(const Song& song, const std::vector<AudioBuffer>& clips) {
    AudioBuffer mix = RenderBacking(song.backing);
    if (!song.lines.empty())
        for (float& s : mix.samples)
            s *= BackingGain;
    for (size_t i = 0; i < song.lines.size(); ++i) {
        const size_t at = OnsetFrame(song.lines[i].onset);
        const AudioBuffer& clip = clips[i];
        if (at + clip.Frames() > mix.Frames())
            return Failure{song.lines[i].where, "the line runs past the song's length"};
        // Samples are added, so lines that overlap sound together. The length check above keeps
        // the writes inside the mix.
        for (size_t k = 0; k < clip.Frames(); ++k)
            mix.samples[at + k] += clip.samples[k] * VoiceGain;
    }
    // Scaled as a whole, so the mix stays exactly its parts; the lines have been limited.
    SetLoudness(mix,
                {song.lines.empty() ? MusicLoudness : SongLoudness, SpeechPeak, Peaks::ScaleDown});
    return mix;
}

Result<AudioBuffer> MixVocals(const Song& song, const std::vector<AudioBuffer>& clips) {
    // The backing is rendered only to get a buffer of the same length as MixSong's, then silenced
    // before the voices go in.
    AudioBuffer mix = RenderBacking(song.backing);
    std::fill(mix.samples.begin(), mix.samples.end(), 0.0f);
    for (size_t i = 0; i < song.lines.size(); ++i) {
        const size_t at = OnsetFrame(song.lines[i].onset);
        const AudioBuffer& clip = clips[i];
        if (at + clip.Frames() > mix.Frames())
            return Failure{song.lines[i].where, "the line runs past the song's length"};
        for (size_t k = 0; k < clip.Frames(); ++k)
            mix.samples[at + k] += clip.samples[k] * VoiceGain;
    }
    SetLoudness(mix, {SongLoudness, SpeechPeak, Peaks::ScaleDown});
    return mix;
}

namespace {

// A short gap before the next line, so one line's end never runs into the next.
constexpr double Breath = 0.02;

// A sung line needs at least this long before the next one.
constexpr double ShortestLine = 0.05;

// A sung line's end fades out this long, so it stops without a click.
constexpr double LineFadeSeconds = 0.03;

// A held note wavers a little, as a singer's does, so it does not sound like an organ:
// 0.3 of a semitone either way, five and a half times a second, coming in over the
// note's first 0.35 s.
constexpr double VibratoSemitones = 0.3, VibratoHz = 5.5, VibratoFrom = 0.15, VibratoRise = 0.2;

// Returns a factor for the frequency. It is exactly 1 for the first 0.15 s; at 0.25 s the depth is
// half, 0.15 semitone, and the factor about 1.006; at full depth it stays within about 1.7 percent
// of 1.
double Vibrato(double intoNote) {
    const double depth =
        VibratoSemitones * std::clamp((intoNote - VibratoFrom) / VibratoRise, 0.0, 1.0);
    return std::pow(2.0, depth * std::sin(2 * std::numbers::pi * VibratoHz * intoNote) / 12.0);
}

// Decides how many syllables a line has, since Syllables makes one for each phone that matches
// here. The match is exact and lower case.
bool IsVowel(std::string_view phone) {
    static constexpr std::string_view Vowels[] = {"aa",  "ae", "ah", "ao", "aw", "ax",
                                                  "axr", "ay", "eh", "er", "ey", "ih",
                                                  "ix",  "iy", "ow", "oy", "uh", "uw"};
    return std::find(std::begin(Vowels), std::end(Vowels), phone) != std::end(Vowels);
}

bool IsPause(std::string_view phone) {
    return phone == "pau" || phone == "h#" || phone == "brth" || phone == "sil";
}

// Times rise from start to end: leading consonants, vowel, closing consonants. Each syllable ends
// where the next starts, so together they cover the clip without gaps.
struct Syllable {
    double start = 0, vowelStart = 0, vowelEnd = 0, end = 0;  // seconds in the spoken clip
    std::string phones;                                       // "g-ih-v", for messages
};

// One syllable a vowel; the consonants between two vowels go to the second, except the
// first of two or more, which closes the first syllable ("ap-ple", "ba-na-nas").
std::vector<Syllable> Syllables(const std::vector<Phone>& phones, double length) {
    // With no vowels the result is empty, which SingLine reports as a mismatch with the notes.
    std::vector<size_t> vowels;
    for (size_t i = 0; i < phones.size(); ++i)
        if (IsVowel(phones[i].name)) vowels.push_back(i);
    // Phones carry only their end, so one starts where the previous ended, and the first at 0.
    const auto start = [&](size_t i) { return i == 0 ? 0.0 : phones[i - 1].end; };
    std::vector<Syllable> syllables(vowels.size());
    for (size_t j = 0; j < vowels.size(); ++j) {
        Syllable& s = syllables[j];
        s.vowelStart = start(vowels[j]);
        s.vowelEnd = phones[vowels[j]].end;
        // The first syllable keeps start 0 and so takes in any silence and consonants before its
        // vowel.
        if (j == 0) continue;
        const size_t from = vowels[j - 1] + 1, to = vowels[j];
        size_t first = from;
        // A pause overrides the consonant rule: the next syllable starts after the last pause, and
        // the pause's time stays at the end of the earlier one.
        for (size_t i = from; i < to; ++i)
            if (IsPause(phones[i].name)) first = i + 1;
        // With vowels at 0 and 3, phones 1 and 2 lie between: phone 1 closes the first syllable
        // and phone 2 opens the second. A single consonant stays with the second.
        if (first == from && to - from >= 2) ++first;
        s.start = start(first);
        syllables[j - 1].end = s.start;
    }
    // The last syllable runs to the clip's end; max keeps its end from falling before its vowel's
    // when length is shorter than the phones say.
    if (!syllables.empty()) syllables.back().end = std::max(length, syllables.back().vowelEnd);
    // A second pass, because a syllable's end is known only once the next one's start is. The time
    // test then sorts the consonants between two vowels to their side.
    for (size_t j = 0; j < syllables.size(); ++j) {
        const size_t from = j == 0 ? 0 : vowels[j - 1] + 1;
        const size_t to = j + 1 < vowels.size() ? vowels[j + 1] : phones.size();
        for (size_t i = from; i < to; ++i)
            if (!IsPause(phones[i].name) && start(i) >= syllables[j].start - 1e-9 &&
                phones[i].end <= syllables[j].end + 1e-9)
                syllables[j].phones += (syllables[j].phones.empty() ? "" : "-") + phones[i].name;
    }
    return syllables;
}

// A rising piecewise linear map from output seconds to input seconds.
class TimeMap {
  public:
    // Points must be added in output order. A repeated output time is moved on by 1e-9 so that the
    // interpolation never divides by zero, as happens when a syllable starts with its vowel; input
    // times are held level rather than allowed to run backwards.
    void Add(double out, double in) {
        if (!_out.empty() && out <= _out.back()) out = _out.back() + 1e-9;
        if (!_in.empty()) in = std::max(in, _in.back());
        _out.push_back(out), _in.push_back(in);
    }
    // Needs at least one point. Times outside the map take the nearest end's value.
    double operator()(double out) const {
        if (out <= _out.front()) return _in.front();
        if (out >= _out.back()) return _in.back();
        // Finds the first point after out; the two checks above ensure it has a neighbour on each
        // side. Between (0, 0) and (1, 0.5), output 0.5 reads input 0.25.
        const size_t k =
            static_cast<size_t>(std::upper_bound(_out.begin(), _out.end(), out) - _out.begin());
        const double u = (out - _out[k - 1]) / (_out[k] - _out[k - 1]);
        return _in[k - 1] + u * (_in[k] - _in[k - 1]);
    }

  private:
    std::vector<double> _out, _in;
};

}  // namespace

std::optional<Note> ParseNote(std::string_view text) {
    // Semitones above C, indexed from the letter A because octave numbers change at C.
    static constexpr int Steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    Note note;
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        if (!ParseNumber(std::string(text.substr(colon + 1)), note.beats) || note.beats <= 0 ||
            note.beats > 16)
            return std::nullopt;
        text = text.substr(0, colon);
    }
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return std::nullopt;
    int step = Steps[text[0] - 'A'];
    text.remove_prefix(1);
    // The length check above leaves at least one character here. The flat is a lower-case b, so
    // "Bb4" reads as the note B lowered.
    if (text[0] == '#' || text[0] == 'b') {
        step += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    if (text.size() != 1 || text[0] < '1' || text[0] > '6') return std::nullopt;
    // C4 is 12 * 5 + 0 = 60 and Bb3 is 12 * 4 + 10 = 58. The written octave is kept across an
    // accidental, so Cb4 is 59, the same key as B3.
    note.midi = 12 * (text[0] - '0' + 1) + step;
    return note;
}

// Equal temperament from A4, midi 69, at 440 Hz; midi 60 gives about 261.6 Hz.
double NoteFrequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Searches all the lines, so they need not be in onset order, and lines with the same onset do not
// limit each other. A line at 4 s followed by one at 6 s has 1.98 s; onsets closer than the breath
// give a negative room.
double LineRoom(const Song& song, size_t n) {
    const double onset = song.lines[n].onset;
    double next = song.backing.length;
    for (const SongLine& line : song.lines)
        if (line.onset > onset) next = std::min(next, line.onset);
    return next - onset - Breath;
}

std::vector<SungNote> NoteTimes(const Song& song, size_t n) {
    const SongLine& line = song.lines[n];
    const double beat = 60.0 / song.backing.tempo;
    double total = 0;
    for (const Note& note : line.notes)
        total += note.beats * beat;
    // Only ever shortens: 3 s of notes in a room of 1.98 s are scaled by 0.66, while a line that
    // fits keeps its tempo. A line without notes gets 1, avoiding a division by zero.
    const double fit = total > 0 ? std::min(1.0, LineRoom(song, n) / total) : 1;
    std::vector<SungNote> notes;
    double at = 0;
    for (const Note& note : line.notes) {
        notes.push_back({at, note.beats * beat * fit, note.midi});
        at += notes.back().length;
    }
    return notes;
}

// A spoken line's key ignores timing, so moving it does not change the key. A sung line's includes
// its room, because moving the next line can change how far the notes are squeezed.
std::string SungLineKey(const Song& song, size_t n) {
    const SongLine& line = song.lines[n];
    if (line.notes.empty()) return "spoken";
    std::ostringstream key;
    key << song.backing.tempo << ' ' << LineRoom(song, n);
    for (const Note& note : line.notes)
        key << ' ' << note.midi << ':' << note.beats;
    return key.str();
}

namespace {

// A line at its loudness and its peaks limited, starting on its first sound; cut is set to
// the seconds of silence cut from its start.
AudioBuffer Leveled(AudioBuffer line, double* cut = nullptr) {
    SetLoudness(line, {SungLoudness, SungPeak});
    // Searched after the loudness is set, so the threshold applies to the final level. The index
    // is clamped below to keep the erase within the samples.
    const size_t first = FirstSound(line, SoundThreshold);
    if (cut) *cut = static_cast<double>(std::min(first, line.samples.size())) / line.rate;
    line.samples.erase(
        line.samples.begin(),
        line.samples.begin() + static_cast<long>(std::min(first, line.samples.size())));
    return line;
}

}  // namespace

Result<AudioBuffer> SingLine(const Song& song, size_t n, const Spoken& spoken,
                             std::vector<double>* vowels) {
    const SongLine& line = song.lines[n];
    if (vowels) vowels->clear();
    if (line.notes.empty()) return Leveled(spoken.audio);
    const std::vector<Syllable> syllables = Syllables(spoken.phones, spoken.audio.Seconds());
    // Notes and syllables are paired by index from here on, so the counts must match. The message
    // spells out the syllables found, to show where the split differs from the notes.
    if (syllables.size() != line.notes.size()) {
        std::string heard;
        for (const Syllable& s : syllables)
            heard += (heard.empty() ? "" : " ") + s.phones;
        return Failure{line.where, "the words are sung in " + std::to_string(syllables.size()) +
                                       " syllables (" + heard + ") but the line has " +
                                       std::to_string(line.notes.size()) + " notes"};
    }

    // Comes before NoteTimes because a room of zero or less would give notes without a positive
    // length.
    if (LineRoom(song, n) < ShortestLine)
        return Failure{line.where, "the next line starts too soon after this one to sing it"};
    const std::vector<SungNote> notes = NoteTimes(song, n);
    // A vowel takes what its note adds to the spoken syllable; the consonants keep their
    // length unless the note is too short even for them, when the whole syllable is sped up.
    TimeMap map;
    std::vector<double> noteEnds, vowelStarts;
    double out = 0;
    for (size_t i = 0; i < syllables.size(); ++i) {
        const Syllable& s = syllables[i];
        const double length = notes[i].length;
        // A syllable of 0.1 s consonants, 0.2 s vowel and 0.1 s consonants on a 1 s note gets a
        // 0.8 s vowel. On a 0.25 s note only 0.05 s would be left, under half the spoken vowel, so
        // all three parts are scaled by 0.625 to 0.0625, 0.125 and 0.0625 s.
        double before = s.vowelStart - s.start, after = s.end - s.vowelEnd;
        double vowel = length - before - after;
        if (vowel < 0.5 * (s.vowelEnd - s.vowelStart)) {
            const double scale = length / std::max(1e-3, s.end - s.start);
            before *= scale, after *= scale;
            vowel = (s.vowelEnd - s.vowelStart) * scale;
        }
        // No point is added for the syllable's end: the next syllable's first point is that same
        // moment, and the last one's is added after the loop.
        map.Add(out, s.start);
        map.Add(out + before, s.vowelStart);
        map.Add(out + before + vowel, s.vowelEnd);
        vowelStarts.push_back(out + before);
        out += length;
        noteEnds.push_back(out);
    }
    map.Add(out, syllables.back().end);

    const double rate = spoken.audio.rate;
    // Pitch is tracked on the spoken clip, since the marks are positions in the input.
    const std::vector<PitchMark> marks = FindPitchMarks(spoken.audio, TrackPitch(spoken.audio));
    AudioBuffer sung = Resynthesize(
        spoken.audio, marks,
        {out * rate, [&](double frame) { return map(frame / rate) * rate; },
         [&](double frame, double) {
             // The grain's own period is ignored: the melody replaces the spoken pitch instead of
             // shifting it.
             const double t = frame / rate;
             // Picks the first note ending at or after t: with ends at 0.5 and 1.25, t = 0.5 is
             // the first note and 0.6 the second. The clamp gives any time past the last end to
             // the last note.
             const size_t i = std::min(
                 static_cast<size_t>(std::lower_bound(noteEnds.begin(), noteEnds.end(), t) -
                                     noteEnds.begin()),
                 noteEnds.size() - 1);
             // Frames a second over cycles a second gives the period in frames. Vibrato counts
             // from the note's own start, so it fades in afresh on each note.
             return rate / (NoteFrequency(notes[i].midi) * Vibrato(t - notes[i].start));
         }});
    double cut = 0;
    sung = Leveled(std::move(sung), &cut);
    // Leveled removed cut seconds from the front, so the vowel times move back by as much to match
    // the returned clip.
    if (vowels)
        for (double t : vowelStarts)
            vowels->push_back(t - cut);
    // A clip shorter than the fade is faded over its whole length.
    const size_t fade = std::min(sung.samples.size(), static_cast<size_t>(LineFadeSeconds * rate));
    // Runs backwards from the last sample, which becomes 0; a fade of 4 samples would end with
    // gains 0.75, 0.5, 0.25 and 0.
    for (size_t i = 0; i < fade; ++i)
        sung.samples[sung.samples.size() - 1 - i] *=
            static_cast<float>(i) / static_cast<float>(fade);
    return sung;
}

}  // namespace pw::content
