// Feeds arbitrary bytes to the Ogg Opus reader. It must either refuse with a reason or
// give a clip the mixer can play; the same bytes read as a stream, in windows and
// again from the start, must give the whole decode's samples.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/res/opus_reader.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    pw::OpusParse parsed = pw::ParseOggOpus(bytes);
    if (!parsed.packets) {
        Check(!parsed.problem.empty());
        return 0;
    }
    // Long clips would only make the run slow.
    if (parsed.packets->frames > 48000 * 5) return 0;
    pw::OpusRead read = pw::ReadOpus(bytes);
    if (!read.clip) {
        Check(!read.problem.empty());
        return 0;
    }
    const pw::AudioClip& clip = *read.clip;
    Check(clip.channels == 1 || clip.channels == 2);
    Check(clip.frames() == parsed.packets->frames);
    auto stream = pw::OpusSampleStream(parsed.packets);
    const std::string& whole = clip.pcm16;
    for (std::size_t at : {std::size_t{0}, whole.size() / 2 & ~std::size_t{3}, std::size_t{0}}) {
        const std::size_t n = std::min<std::size_t>(4096, whole.size() - at);
        std::string got(n, '\0');
        Check(stream->ReadAt(at, n, got.data()));
        Check(got == whole.substr(at, n));
    }
    return 0;
}
