// Audio as the pipeline handles it: float samples in [-1, 1], interleaved, and the
// pack's one file format, 16-bit PCM WAV.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "failure.h"

namespace pw::content {

constexpr int SampleRate = 48000;

struct AudioBuffer {
    int rate = SampleRate;
    int channels = 1;
    std::vector<float> samples;

    size_t Frames() const { return channels ? samples.size() / channels : 0; }
    double Seconds() const { return rate ? static_cast<double>(Frames()) / rate : 0; }
};

// Reads a 16-bit PCM WAV file.
Result<AudioBuffer> ReadWav(const std::filesystem::path& file);

// Writes 16-bit PCM, rounding each sample (no dither, so the bytes are reproducible).
Status WriteWav(const std::filesystem::path& file, const AudioBuffer& audio);

// Index of the first frame whose level reaches threshold, or Frames() when none does.
size_t FirstSound(const AudioBuffer& audio, float threshold);

}  // namespace pw::content
