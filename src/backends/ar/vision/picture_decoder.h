// Pictures from bytes, quietly: a PNG through libpng's simple interface, which reports a
// broken file to us instead of printing it; other formats through video_file.h. Neither
// decodes a picture larger than VideoFile::MAX_PIXELS: its header is read first.
#pragma once

#include <opencv2/core.hpp>
#include <string_view>

#include "backends/ar/vision/video_file.h"

namespace pw::vision {

// BGR, or BGRA for a PNG with transparency; empty when the bytes are no picture, with
// `problem` (when given) saying why.
cv::Mat DecodePicture(std::string_view bytes, VideoFile::Problem* problem = nullptr);

}  // namespace pw::vision
