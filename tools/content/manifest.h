// Reading the manifests: UTF-8 text, one entry a line, columns separated by tabs.
// Blank lines and lines whose first non-blank character is '#' are skipped; a '#'
// later in a line is text (a sentence may contain one).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"

namespace pw::content {

struct ManifestLine {
    std::string file;  // as the messages name it
    int number = 0;    // from 1
    std::vector<std::string> fields;

    std::string Where() const { return file + ":" + std::to_string(number); }
    Failure Fail(std::string problem) const { return {Where(), std::move(problem)}; }
};

// Splits every entry into its tab-separated fields, each trimmed of surrounding spaces.
// Fails on unreadable files, invalid UTF-8 and control characters other than tabs.
Result<std::vector<ManifestLine>> ReadManifest(const std::filesystem::path& file);
// The same for a manifest's text; `name` names the file in messages.
Result<std::vector<ManifestLine>> ParseManifest(std::string_view text, const std::string& name);

// Fails unless the line has between min and max fields, none of them empty.
Status ExpectFields(const ManifestLine& line, size_t min, size_t max, std::string_view layout);

// Code points of a UTF-8 string that ReadManifest has already validated.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// Parses a decimal number such as "15.9"; nothing else in the field.
bool ParseNumber(std::string_view text, double& out);

}  // namespace pw::content
