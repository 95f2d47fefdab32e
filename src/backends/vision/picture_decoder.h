// Pictures from bytes, quietly: a PNG through libpng's simple interface, which reports a
// broken file to us instead of printing it; other formats through OpenCV.
#pragma once

#include <opencv2/core.hpp>
#include <string_view>

namespace pw::vision {

// BGR, or BGRA for a PNG with transparency; empty when the bytes are no picture.
cv::Mat DecodePicture(std::string_view bytes);

}  // namespace pw::vision
