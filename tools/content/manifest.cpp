/*
 * Turns tab-separated text into numbered lines of trimmed fields, refusing bad bytes before any
 * caller sees them. ReadManifest loads the whole file and hands it to ParseManifest, which checks
 * each line with Utf8Length and then splits it at tabs. Column counts are not judged there: a
 * caller follows up with ExpectFields, then ParseNumber or DecodeUtf8 on single fields. Problems
 * come back as a Failure carrying the file name and line number.
 */
#include "manifest.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace pw::content {

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when it is malformed.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2, min = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, min = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, min = 0x10000;
    else
        return 0;
    if (i + length > text.size()) return 0;
    // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. C3 A9
    // gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // min rejects overlong forms: C0 AF would decode to 0x2F, which fits in one byte. Surrogates
    // and values past 0x10FFFF are not characters either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

Result<std::vector<ManifestLine>> ReadManifest(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure{file.string(), "cannot read the manifest"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The temporary text lives only until this call returns; that is enough because the fields are
    // copied into strings.
    return ParseManifest(buffer.str(), file.string());
}

Result<std::vector<ManifestLine>> ParseManifest(std::string_view text, const std::string& name) {
    std::vector<ManifestLine> lines;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view raw(text.data() + start, end - start);
        start = end + 1;
        // Counted before anything is skipped, so blank and comment lines keep the numbers matching
        // an editor's.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // Left in place, a byte order mark would hide a '#' that opens the first line.
        if (number == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);

        ManifestLine line{name, number, {}};
        // Runs before comments are skipped, so a bad byte inside a comment fails the manifest too.
        for (size_t i = 0; i < raw.size();) {
            const size_t length = Utf8Length(raw, i);
            if (length == 0) return line.Fail("not valid UTF-8 text");
            if (length == 1 && static_cast<unsigned char>(raw[i]) < 0x20 && raw[i] != '\t')
                return line.Fail("control character in the line");
            if (length == 1 && raw[i] == 0x7F) return line.Fail("control character in the line");
            i += length;
        }
        const size_t first = raw.find_first_not_of(" \t");
        if (first == std::string_view::npos || raw[first] == '#') continue;

        size_t from = 0;
        // Pushes at least one field. A trailing tab yields an empty last one, which ExpectFields
        // then reports as an empty column.
        while (true) {
            const size_t tab = raw.find('\t', from);
            line.fields.push_back(Trim(raw.substr(
                from, tab == std::string_view::npos ? std::string_view::npos : tab - from)));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

Status ExpectFields(const ManifestLine& line, size_t min, size_t max, std::string_view layout) {
    const size_t n = line.fields.size();
    if (n < min || n > max) {
        std::string problem = "expected " + std::string(layout) + " separated by tabs, found " +
                              std::to_string(n) + (n == 1 ? " column" : " columns");
        if (n == 1 && line.fields[0].find(' ') != std::string::npos)
            problem += " (are the tabs spaces?)";
        return line.Fail(problem);
    }
    for (size_t i = 0; i < n; ++i)
        if (line.fields[i].empty())
            return line.Fail("column " + std::to_string(i + 1) + " is empty");
    return {};
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8Length(text, i);
        // Steps over a single malformed byte, so decoding resumes at the next valid sequence.
        if (length == 0) {
            ++i;
            continue;
        }
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

bool ParseNumber(std::string_view text, double& out) {
    if (text.empty() || text[0] == '+') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole field must be used up: "15.9s" stops at the s and fails, though out already holds
    // 15.9, so callers must not use out after false.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace pw::content
