// Rate conversion for clips whose file rate differs from the mixer's.
//
// Done once, when a clip is loaded, so that the mixer's hot loop only ever copies
// samples. Linear interpolation is plenty for the speech and songs of the pack, which
// are made at the mixer's rate anyway; other rates only come from hand-made files.
#pragma once

#include <span>
#include <vector>

namespace pw {

// `samples` interleaved with `channels` channels at `fromRate`, converted to `toRate`.
// The result keeps the clip's length to the nearest output frame.
std::vector<float> ResampleLinear(std::span<const float> samples, int channels, int fromRate,
                                  int toRate);

}  // namespace pw
