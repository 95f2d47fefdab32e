// Measures, in the built pack, where each line of every song starts, and compares it
// with the onset its song file gives: the screens light the letters and lyrics at
// those times, so what is heard must start within 10 ms of them.
//
// The backing is taken out of the mix first (it is computed, so it can be made again;
// its level is found where no one sings yet). Each line is then sung again on its own;
// its clip must start on its first sound, and the place in what is left that matches the
// clip's first 50 ms best is the line's measured onset.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <map>

#include "build_options.h"
#include "psola.h"
#include "song.h"
#include "synth.h"
#include "wav.h"

namespace pw::content::testing {
namespace {

namespace fs = std::filesystem;

constexpr double Tolerance = 0.010;
constexpr size_t TemplateFrames = SampleRate / 20;  // 50 ms
constexpr long SearchFrames = SampleRate / 25;      // 40 ms either side

// Normalized cross-correlation of the template with the mix at frame at.
double Match(const std::vector<float>& mix, const std::vector<float>& clip, long at) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < TemplateFrames; ++i) {
        const double x = clip[i], y = mix[static_cast<size_t>(at) + i];
        xy += x * y, xx += x * x, yy += y * y;
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

// Every song file with lines, and what its mix in the built pack sounds like with the
// backing taken out, at the level the backing has before the first line.
struct HeardSong {
    Song song;
    std::vector<float> heard;
};

std::vector<HeardSong> HeardSongs() {
    std::vector<HeardSong> songs;
    for (const auto& entry :
         fs::directory_iterator(fs::path(PELLIWINK_SOURCE_DIR) / "content" / "songs")) {
        Result<Song> read = ReadSong(entry.path());
        EXPECT_TRUE(read.Ok()) << read.Error().Line();
        if (!read.Ok() || read.Value().lines.empty()) continue;
        const Song& song = read.Value();
        Result<AudioBuffer> mix =
            ReadWav(fs::path(PELLIWINK_TEST_CONTENT_DIR) / (song.path + ".wav"));
        EXPECT_TRUE(mix.Ok()) << song.file << ": " << mix.Error().Line();
        if (!mix.Ok()) continue;

        std::vector<float> heard = mix.Value().samples;
        const AudioBuffer backing = RenderBacking(song.backing);
        EXPECT_EQ(backing.Frames(), heard.size()) << song.file;
        if (backing.Frames() != heard.size()) continue;
        size_t alone = heard.size();
        for (const SongLine& line : song.lines)
            alone = std::min(alone, OnsetFrame(line.onset));
        double mb = 0, bb = 0;
        for (size_t i = 0; i < alone; ++i) {
            const double b = backing.samples[i] * BackingGain;
            mb += heard[i] * b, bb += b * b;
        }
        EXPECT_GT(bb, 0) << song.file << ": no backing alone before the first line";
        const double scale = bb > 0 ? mb / bb : 0;
        EXPECT_GT(scale, 0.3) << song.file;
        EXPECT_LT(scale, 4) << song.file;
        if (scale <= 0.3) continue;
        for (size_t i = 0; i < heard.size(); ++i)
            heard[i] = static_cast<float>(heard[i] / scale - backing.samples[i] * BackingGain);
        songs.push_back({song, std::move(heard)});
    }
    return songs;
}

TEST(SongOnsets, EveryLineStartsWithin10MsOfItsOnset) {
    const BuildOptions options = DefaultBuildOptions();
    const struct Scratch {
        fs::path dir = fs::temp_directory_path() / ("pw-song-onsets-" + std::to_string(getpid()));
        ~Scratch() { fs::remove_all(dir); }
    } scratch;
    const fs::path& work = scratch.dir;
    int measured = 0;
    for (HeardSong& heardSong : HeardSongs()) {
        const Song& song = heardSong.song;
        std::vector<float>& heard = heardSong.heard;
        SCOPED_TRACE(song.file);

        // Where the song file says the lines are, and what each line sounds like alone:
        // spoken again, one synthesizer run a voice, and sung as the build sings it.
        std::map<const Voice*, std::vector<std::string>> texts;
        for (const SongLine& line : song.lines)
            texts[line.voice].push_back(line.words);
        std::map<std::pair<const Voice*, std::string>, Spoken> spoken;
        for (const auto& [voice, words] : texts) {
            Result<std::vector<Spoken>> said =
                SpeakForSinging(options.programs, *voice, words, work);
            ASSERT_TRUE(said.Ok()) << said.Error().Line();
            for (size_t i = 0; i < words.size(); ++i)
                spoken.emplace(std::pair{voice, words[i]}, said.Value()[i]);
        }
        std::vector<AudioBuffer> clips;
        std::vector<float> expected(heard.size());
        for (size_t n = 0; n < song.lines.size(); ++n) {
            const SongLine& line = song.lines[n];
            Result<AudioBuffer> sung = SingLine(song, n, spoken.at({line.voice, line.words}));
            ASSERT_TRUE(sung.Ok()) << sung.Error().Line();
            clips.push_back(std::move(sung.Value()));
            const AudioBuffer& clip = clips.back();
            for (size_t k = 0; k < clip.Frames() && OnsetFrame(line.onset) + k < heard.size(); ++k)
                expected[OnsetFrame(line.onset) + k] += clip.samples[k] * VoiceGain;
        }

        double farthest = 0;  // the largest distance of a line from its onset, seconds
        for (size_t n = 0; n < song.lines.size(); ++n) {
            const SongLine& line = song.lines[n];
            const AudioBuffer& clip = clips[n];
            SCOPED_TRACE(line.where);
            ASSERT_GE(clip.Frames(), TemplateFrames);
            EXPECT_EQ(FirstSound(clip, SoundThreshold), 0u)
                << "the clip does not start on its sound";

            // What is heard near the onset, less every other line where its onset puts it.
            const long onset = static_cast<long>(OnsetFrame(line.onset));
            const long from = std::max(0L, onset - SearchFrames);
            const long to =
                std::min<long>(static_cast<long>(heard.size()) - static_cast<long>(TemplateFrames),
                               onset + SearchFrames);
            std::vector<float> alone(heard.begin() + from,
                                     heard.begin() + to + static_cast<long>(TemplateFrames));
            for (size_t i = 0; i < alone.size(); ++i) {
                const long at = from + static_cast<long>(i);
                alone[i] -= expected[static_cast<size_t>(at)];
                if (at >= onset && static_cast<size_t>(at - onset) < clip.Frames())
                    alone[i] += clip.samples[static_cast<size_t>(at - onset)] * VoiceGain;
            }
            long best = -1;
            double bestScore = -2;
            for (long at = from; at <= to; ++at) {
                const double score = Match(alone, clip.samples, at - from);
                if (score > bestScore) bestScore = score, best = at;
            }
            EXPECT_GT(bestScore, 0.9) << "the line is not heard near its onset";
            EXPECT_NEAR(static_cast<double>(best) / SampleRate, line.onset, Tolerance);
            farthest =
                std::max(farthest, std::abs(static_cast<double>(best) / SampleRate - line.onset));
            ++measured;
        }
        std::printf("%s: %zu lines, the farthest %.2f ms from its onset\n",
                    fs::path(song.file).filename().c_str(), song.lines.size(), farthest * 1000);

        // Nothing else is heard: no line missing, doubled or misplaced.
        double rest = 0, voices = 0;
        for (size_t i = 0; i < heard.size(); ++i)
            rest += std::pow(heard[i] - expected[i], 2), voices += std::pow(expected[i], 2);
        EXPECT_LT(rest, voices * 1e-4);
    }
    EXPECT_GT(measured, 100);
}

}  // namespace
}  // namespace pw::content::testing

namespace pw::content::testing {
namespace {

// The pitch of every sung note, tracked in what is heard of the song: the median pitch
// of the middle half of the note, within a semitone of the melody's. The overlap-add
// places each period exactly, so nearly all notes should be there; a few consonant-only
// or very short notes may not be voiced enough to track.
TEST(SongPitch, AtLeast80PercentOfTheSungNotesAreWithinASemitone) {
    int notes = 0, onPitch = 0;
    for (const HeardSong& heardSong : HeardSongs()) {
        const Song& song = heardSong.song;
        AudioBuffer voices;
        voices.samples = heardSong.heard;
        const std::vector<double> pitch = TrackPitch(voices);
        int songNotes = 0, songOnPitch = 0;
        for (size_t n = 0; n < song.lines.size(); ++n)
            for (const SungNote& note : NoteTimes(song, n)) {
                const double from = song.lines[n].onset + note.start + note.length / 4;
                const double to = from + note.length / 2;
                std::vector<double> voiced;
                for (size_t f = static_cast<size_t>(from / PitchHop);
                     f < pitch.size() && static_cast<double>(f) * PitchHop < to; ++f)
                    if (pitch[f] > 0) voiced.push_back(pitch[f]);
                ++songNotes;
                if (voiced.empty()) continue;
                std::nth_element(voiced.begin(), voiced.begin() + voiced.size() / 2, voiced.end());
                const double semitones =
                    12 * std::log2(voiced[voiced.size() / 2] / NoteFrequency(note.midi));
                if (std::fabs(semitones) < 1) ++songOnPitch;
            }
        if (songNotes == 0) continue;
        std::printf("%s: %d of %d notes within a semitone\n", song.file.c_str(), songOnPitch,
                    songNotes);
        EXPECT_GE(songOnPitch, 0.8 * songNotes) << song.file;
        notes += songNotes, onPitch += songOnPitch;
    }
    std::printf("all songs: %d of %d notes within a semitone (%.1f %%)\n", onPitch, notes,
                notes ? 100.0 * onPitch / notes : 0.0);
    EXPECT_GT(notes, 100);
    EXPECT_GE(onPitch, 0.8 * notes);
}

}  // namespace
}  // namespace pw::content::testing
