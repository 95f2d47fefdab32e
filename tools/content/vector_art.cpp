#include "vector_art.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <memory>

namespace pw::content {

namespace fs = std::filesystem;

namespace {

// The sets a manifest may name. Each folder of a set copied from a package holds the
// set's licence beside the files, and SOURCE with the npm package, its pinned version
// and integrity, which scripts/import-art.sh copies the files from. "own" is ours.
constexpr ArtSet ArtSets[] = {
    {"fluent", "art/fluentui-emoji"},
    {"twemoji", "art/twemoji"},
    {"own", "art/own"},  // drawn for this course, for what the sets lack (papaya, xylophone)
};

constexpr size_t MaxNameLength = 100;

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// librsvg's messages may span lines; a build's failure is one line.
std::string Message(GError* error) {
    std::unique_ptr<GError, ErrorFree> owned(error);
    std::string text = error ? error->message : "unknown error";
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

const ArtSet* FindArtSet(std::string_view name) {
    for (const ArtSet& set : ArtSets)
        if (set.name == name) return &set;
    return nullptr;
}

std::string ArtSetNames() {
    std::string names;
    for (const ArtSet& set : ArtSets)
        names += (names.empty() ? "" : ", ") + std::string(set.name);
    return names;
}

std::optional<std::string> ArtNameProblem(std::string_view name) {
    if (name.empty()) return "the picture's name is missing";
    if (name.size() > MaxNameLength) return "the picture's name is too long";
    for (char c : name)
        if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '-')
            return "a picture's name is lower-case letters, digits and '-' only (the file's name "
                   "without .svg)";
    return std::nullopt;
}

Result<fs::path> ArtFile(const fs::path& contentDir, const ArtSet& set, std::string_view name) {
    const fs::path folder = contentDir / set.folder;
    const fs::path file = folder / (std::string(name) + ".svg");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return Failure{"", "the set has no " + std::string(set.folder) + "/" + std::string(name) +
                               ".svg (add it with scripts/import-art.sh " + std::string(set.name) +
                               " " + std::string(name) + ")"};
    // A link inside the folder could still point anywhere.
    const fs::path real = fs::weakly_canonical(file, ec);
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec || real.parent_path() != root)
        return Failure{"", file.string() + " leads out of the set's folder"};
    return file;
}

Result<Image> RenderSvg(std::string_view svg, int side) {
    // The stream reads the caller's bytes in place; they outlive the handle.
    std::unique_ptr<GInputStream, GObjectUnref> stream(
        g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr));
    GError* error = nullptr;
    // No base file: librsvg then loads no other file and no address the SVG names.
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(rsvg_handle_new_from_stream_sync(
        stream.get(), nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error));
    if (!handle) return Failure{"", "the SVG does not read: " + Message(error)};

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(side), static_cast<double>(side)};
    const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
    cairo_destroy(cr);
    if (!drawn) {
        cairo_surface_destroy(surface);
        return Failure{"", "the SVG does not draw: " + Message(error)};
    }
    cairo_surface_flush(surface);

    // Cairo keeps premultiplied ARGB in native words; the pipeline wants straight RGBA.
    Image image(side, side);
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(rows + size_t(y) * stride);
        uint8_t* out = image.Data() + size_t(y) * side * 4;
        for (int x = 0; x < side; ++x, out += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0) continue;
            const auto straight = [a](uint32_t c) {
                return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[0] = straight((p >> 16) & 0xFF);
            out[1] = straight((p >> 8) & 0xFF);
            out[2] = straight(p & 0xFF);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

std::string SvgRendererVersion() {
    return "librsvg " + std::to_string(rsvg_major_version) + "." +
           std::to_string(rsvg_minor_version) + "." + std::to_string(rsvg_micro_version) +
           " cairo " + cairo_version_string();
}

}  // namespace pw::content
