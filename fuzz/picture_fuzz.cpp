// Feeds arbitrary bytes to the decoder that camera pictures and card pictures go
// through: a PNG by libpng, anything else by FFmpeg's one-file demuxers and its
// decoders. It must neither crash nor leak, and a picture it gives is within the cap.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backends/ar/vision/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using pw::vision::VideoFile;
    VideoFile::Problem problem = VideoFile::Problem::None;
    const cv::Mat picture =
        pw::vision::DecodePicture({reinterpret_cast<const char*>(data), size}, &problem);
    if (picture.empty()) {
        if (problem == VideoFile::Problem::None) __builtin_trap();
    } else {
        if (problem != VideoFile::Problem::None) __builtin_trap();
        if (static_cast<long long>(picture.cols) * picture.rows > VideoFile::MAX_PIXELS)
            __builtin_trap();
        if (picture.type() != CV_8UC3 && picture.type() != CV_8UC4) __builtin_trap();
    }
    return 0;
}
