// Decoding WAV files into audio clips.
//
// Read: RIFF/WAVE files with a `fmt ` chunk for 16-bit PCM or 32-bit IEEE float
// (also inside WAVE_FORMAT_EXTENSIBLE), mono or stereo, 1 kHz to 384 kHz, and a `data`
// chunk; chunks may come in any order, odd-sized chunks carry a pad byte, unknown
// chunks are skipped. The RIFF size field is not trusted (streaming writers leave it
// wrong); the chunks are walked to the end of the file.
//
// Refused, with a problem that names the byte offset where it was found: anything
// else, and every header that lies. In particular a `data` chunk that claims more bytes
// than the file holds is refused rather than played in part: a cut-off word is a broken
// asset that the content checker should catch, not something to hear. A data size that
// is not a whole number of frames is refused too.
//
// 16-bit samples at `outputRate` (or any rate, when it is 0) stay as the file has them
// (audio_clip.h). Others become floats in -1..1 (float samples are clamped, NaN
// becomes 0) and are resampled to `outputRate` when the file's rate differs.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace pw {

// Where a WAV file's samples lie and how, from its chunk headers alone, with the same
// checks as ReadWav: what a long clip streamed from the pack needs.
struct WavLayout {
    std::string problem;  // why the file cannot be played; empty when it can
    int channels = 0;
    int rate = 0;
    bool pcm16 = false;       // 16-bit PCM, else 32-bit float
    std::size_t dataAt = 0;   // the byte where the samples start
    std::size_t samples = 0;  // how many (frames x channels)
};
// Gives `n` bytes of the file from `offset` into `out`; false when it cannot.
using WavBytes = std::function<bool(std::size_t offset, std::size_t n, char* out)>;
WavLayout ReadWavLayout(std::size_t fileSize, const WavBytes& readAt);

struct WavRead {
    std::optional<AudioClip> clip;  // name left empty: the caller knows the path
    std::string problem;            // why there is no clip
};

WavRead ReadWav(std::string_view bytes, int outputRate);
// The same from a file's bytes that the clip may keep as its storage, with no copy.
WavRead ReadWav(std::string&& file, int outputRate);

}  // namespace pw
