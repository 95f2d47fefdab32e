#include "song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>

#include "resource_path.h"

namespace pw::content {

namespace {

constexpr float Headroom = 0.97f;

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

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
        for (const std::string& name : Words(value)) {
            auto chord = ParseChord(name);
            if (!chord)
                return line.Fail("unknown chord \"" + name + "\" (such as C, F#, Bb, Am, G7)");
            song.backing.chords.push_back(*chord);
        }
    } else if (key == "pattern") {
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

}  // namespace

Result<Song> ReadSong(const std::filesystem::path& file) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(file);
    if (!lines.Ok()) return lines.Error();
    Song song;
    song.file = file.string();
    std::set<std::string> seen;
    for (const ManifestLine& line : lines.Value()) {
        const std::string& first = line.fields[0];
        if (first.empty() ||
            !(std::isdigit(static_cast<unsigned char>(first[0])) || first[0] == '-')) {
            if (Status bad = ReadSetting(song, line, seen)) return *bad;
            continue;
        }
        if (Status bad = ExpectFields(line, 3, 3, "an onset in seconds, a voice and the words"))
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
        song.lines.push_back(std::move(sung));
    }
    const std::string where = song.file + ":1";
    if (song.path.empty()) return Failure{where, "the song has no path setting"};
    if (song.backing.chords.empty()) return Failure{where, "the song has no chords setting"};
    if (!seen.count("tempo")) return Failure{where, "the song has no tempo setting"};
    if (!seen.count("length")) return Failure{where, "the song has no length setting"};
    for (const SongLine& sung : song.lines)
        if (sung.onset >= song.backing.length)
            return Failure{sung.where, "the onset is past the song's length"};
    return song;
}

size_t OnsetFrame(double seconds) {
    return static_cast<size_t>(std::llround(seconds * SampleRate));
}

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
        for (size_t k = 0; k < clip.Frames(); ++k)
            mix.samples[at + k] += clip.samples[k] * VoiceGain;
    }
    float peak = 0;
    for (float s : mix.samples)
        peak = std::max(peak, std::fabs(s));
    if (peak > Headroom)
        for (float& s : mix.samples)
            s *= Headroom / peak;
    return mix;
}

}  // namespace pw::content
