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

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace pw {

struct WavRead {
    std::optional<AudioClip> clip;  // name left empty: the caller knows the path
    std::string problem;            // why there is no clip
};

WavRead ReadWav(std::string_view bytes, int outputRate);
// The same from a file's bytes that the clip may keep as its storage, with no copy.
WavRead ReadWav(std::string&& file, int outputRate);

}  // namespace pw
