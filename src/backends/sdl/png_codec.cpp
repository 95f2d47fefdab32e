/*
 * Wraps libpng's simplified API, in which one png_image carries the header, the requested format
 * and the error message through each call. Decode reads the header, checks the size, and only then
 * allocates and reads pixels; Write checks its buffer before libpng touches it.
 */
#include "backends/sdl/png_codec.h"

#include <png.h>

#include <cstring>

namespace pw {

namespace {
// Pictures of the pack are 256 x 256; this only keeps a corrupt header from asking for
// gigabytes.
constexpr png_uint_32 MAX_SIDE = 8192;
}  // namespace

Result<RgbaPixels> PngCodec::Decode(std::string_view fileBytes, ByteOrder order) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    RgbaPixels out;
    if (!png_image_begin_read_from_memory(&image, fileBytes.data(), fileBytes.size()))
        return Fail(image.message);
    // Bounds the allocation below: at the limit, 8192 x 8192 x 4 bytes is 256 MiB.
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE ||
        image.height > MAX_SIDE) {
        png_image_free(&image);
        return Fail("picture of " + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + " pixels");
    }
    // Set after the header is read, which fills in the file's own format. Libpng then converts
    // grey or palette pictures to four channels, and PNG_IMAGE_SIZE depends on this choice.
    image.format = order == ByteOrder::Bgra ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        Failure failure = Fail(image.message);
        png_image_free(&image);
        return failure;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.bytes = std::move(bytes);
    return out;
}

Result<> PngCodec::Write(const RgbaPixels& pixels, const std::filesystem::path& file) {
    if (pixels.empty() ||
        pixels.bytes.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return Fail("nothing to write");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    // Pixels must be in RGBA order here; RgbaPixels does not record its order, so ones decoded as
    // Bgra would come out with red and blue swapped.
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.bytes.data(), 0, nullptr)) {
        Failure failure = Fail(image.message[0] ? image.message : "cannot write " + file.string());
        png_image_free(&image);
        return failure;
    }
    return {};
}

}  // namespace pw
