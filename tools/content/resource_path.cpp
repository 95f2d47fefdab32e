/*
 * Judges a path by its text alone, without touching the disk: rules on the whole string come
 * first, then rules on each part between slashes, and the first one broken gives the message.
 */
#include "resource_path.h"

namespace pw::content {

std::optional<std::string> ResourcePathProblem(std::string_view path) {
    constexpr size_t MaxLength = 200;
    if (path.empty()) return "the resource path is empty";
    if (path.size() > MaxLength) return "the resource path is longer than 200 bytes";
    if (path.front() == '/') return "the resource path must be relative to the pack";
    if (path.find('\\') != std::string_view::npos)
        return "the resource path contains a backslash; use / between folders";
    size_t from = 0;
    // The bound includes size() so a trailing slash is caught: for "a/" from reaches 2, the size,
    // and the last part is empty.
    while (from <= path.size()) {
        size_t slash = path.find('/', from);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view part = path.substr(from, slash - from);
        if (part.empty()) return "the resource path has an empty folder name";
        if (part == "." || part == "..")
            return "the resource path must stay inside the pack (no . or .. folders)";
        if (part.front() == ' ' || part.back() == ' ')
            return "a part of the resource path starts or ends with a space";
        from = slash + 1;
    }
    return std::nullopt;
}

}  // namespace pw::content
