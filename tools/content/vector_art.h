// Pictures from sets of vector art: SVG files copied from a pinned npm package into
// content/art/<folder>/, named in the pictures manifest as SET:NAME, and drawn with
// librsvg at whatever size the picture is made.
//
// A name is lower-case letters, digits and '-' only, so it can never leave its set's
// folder. librsvg gets the file's bytes without a base address, so an SVG that points
// at another file or a web address is drawn without it: nothing outside is ever read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "failure.h"
#include "image.h"

namespace pw::content {

struct ArtSet {
    std::string_view name;    // as the manifest writes it: fluent:dog-face
    std::string_view folder;  // under the content directory
};

const ArtSet* FindArtSet(std::string_view name);
std::string ArtSetNames();  // for messages

// The problem with a picture name, if any.
std::optional<std::string> ArtNameProblem(std::string_view name);

// The SVG file for NAME of the set; fails when it is missing or leads out of the folder.
Result<std::filesystem::path> ArtFile(const std::filesystem::path& contentDir, const ArtSet& set,
                                      std::string_view name);

// Draws the SVG document fitted into a square of side pixels, centred, aspect kept.
Result<Image> RenderSvg(std::string_view svg, int side);

// Identifies the renderer, so pictures are made again when librsvg changes.
std::string SvgRendererVersion();

}  // namespace pw::content
