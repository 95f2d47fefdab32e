// A song file (content/songs/NAME.song): a few settings, then one line per sung line,
// its onset in seconds, its voice and its words. The mix puts each line's clip, whose
// leading silence is already cut, at exactly its onset's sample.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "failure.h"
#include "manifest.h"
#include "synth.h"
#include "voice.h"

namespace pw::content {

struct SongLine {
    double onset = 0;  // seconds
    const Voice* voice = nullptr;
    std::string words;
    std::string where;  // FILE:LINE
};

struct Song {
    std::string file;
    std::string path;  // resource path of the mix
    std::string pathWhere;
    BackingSpec backing;
    std::vector<SongLine> lines;
};

Result<Song> ReadSong(const std::filesystem::path& file);

// The backing sits well under the voices so the words are clear.
constexpr float BackingGain = 0.35f;
constexpr float VoiceGain = 0.9f;

// The first frame of a line starting at seconds.
size_t OnsetFrame(double seconds);

// Backing and voices mixed; clips[i] is the clip of song.lines[i]. A song without lines
// (background music) is its backing at full level. The mix is scaled down as a whole if
// it would clip. Fails naming the line whose clip runs past the song's end.
Result<AudioBuffer> MixSong(const Song& song, const std::vector<AudioBuffer>& clips);

}  // namespace pw::content
