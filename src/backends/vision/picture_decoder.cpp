/*
 * Chooses a decoder by the first eight bytes: data with the PNG signature goes to libpng and does
 * not fall back from there, while the rest goes to OpenCV. A failure, whether reported or thrown
 * as cv::Exception, comes back as an empty cv::Mat.
 */
#include "backends/vision/picture_decoder.h"

#include <png.h>

#include <cstring>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace pw::vision {

namespace {

constexpr unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Beyond this a picture is not a camera frame or a card (and could exhaust memory).
constexpr unsigned MAX_SIDE = 16384;

cv::Mat DecodePng(std::string_view bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    // Checked before the pixels are allocated: at the limit they take 16384 * 16384 * 4 bytes,
    // which is 1 GiB.
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE ||
        image.height > MAX_SIDE) {
        png_image_free(&image);
        return {};
    }
    // Asks libpng for 8-bit BGRA whatever the file holds, so a PNG gives four channels even
    // without transparency. The row stride of 0 below means tightly packed rows, which a newly
    // made Mat has.
    image.format = PNG_FORMAT_BGRA;
    cv::Mat bgra(static_cast<int>(image.height), static_cast<int>(image.width), CV_8UC4);
    if (!png_image_finish_read(&image, nullptr, bgra.data, 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return bgra;
}

}  // namespace

cv::Mat DecodePicture(std::string_view bytes) {
    if (bytes.size() >= sizeof PNG_SIGNATURE &&
        std::memcmp(bytes.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0)
        return DecodePng(bytes);
    try {
        cv::Mat encoded(1, static_cast<int>(bytes.size()), CV_8UC1,
                        const_cast<char*>(bytes.data()));
        cv::Mat picture = cv::imdecode(encoded, cv::IMREAD_COLOR);
        return picture;
    } catch (const cv::Exception&) {
        return {};
    }
}

}  // namespace pw::vision
