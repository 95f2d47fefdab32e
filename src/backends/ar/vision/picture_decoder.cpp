/*
 * Chooses a decoder by the leading bytes, libpng for a PNG signature and VideoFile for the rest,
 * and brings both routes to one picture and one Problem. The caller's problem is written on
 * success too, as None.
 */
#include "backends/ar/vision/picture_decoder.h"

#include <png.h>

#include <cstring>
#include <string>

namespace pw::vision {

namespace {

constexpr unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

cv::Mat DecodePng(std::string_view bytes, VideoFile::Problem& problem) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Set ahead so that the early returns below carry it; only a size over the limit changes it to
    // TooLarge.
    problem = VideoFile::Problem::NotReadable;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    if (image.width == 0 || image.height == 0 ||
        static_cast<long long>(image.width) * image.height > VideoFile::MAX_PIXELS) {
        if (image.width != 0 && image.height != 0) problem = VideoFile::Problem::TooLarge;
        png_image_free(&image);
        return {};
    }
    // libpng converts whatever the file holds to this format, so an opaque or grey PNG also comes
    // out with four channels.
    image.format = PNG_FORMAT_BGRA;
    cv::Mat bgra(static_cast<int>(image.height), static_cast<int>(image.width), CV_8UC4);
    if (!png_image_finish_read(&image, nullptr, bgra.data, 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    problem = VideoFile::Problem::None;
    return bgra;
}

}  // namespace

cv::Mat DecodePicture(std::string_view bytes, VideoFile::Problem* problem) {
    VideoFile::Problem why = VideoFile::Problem::None;
    cv::Mat picture;
    if (bytes.size() >= sizeof PNG_SIGNATURE &&
        std::memcmp(bytes.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0) {
        picture = DecodePng(bytes, why);
    } else if (auto file = VideoFile::OpenBytes(std::string(bytes), why)) {
        if (!file->Read(picture)) why = file->problem();
        if (picture.empty() && why == VideoFile::Problem::None)
            why = VideoFile::Problem::NotReadable;
    }
    if (problem) *problem = why;
    return picture;
}

}  // namespace pw::vision
