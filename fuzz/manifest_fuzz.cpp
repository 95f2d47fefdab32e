// Feeds arbitrary text to the content manifests' reader (pictures.tsv, voices.tsv,
// sounds.tsv, models.tsv, the songs): it either names the file and line of the fault or
// gives lines of valid UTF-8 fields, numbered in order, none starting a comment.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pw::content;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto lines = ParseManifest(text, "fuzz.tsv");
    if (!lines) {
        if (!lines.Error().where.starts_with("fuzz.tsv")) __builtin_trap();
        return 0;
    }
    int last = 0;
    for (const ManifestLine& line : lines.Value()) {
        if (line.number <= last || line.fields.empty()) __builtin_trap();
        if (line.fields[0].starts_with("#")) __builtin_trap();
        last = line.number;
        (void)ExpectFields(line, 1, 4, "NAME and up to three more columns");
        for (const auto& field : line.fields) {
            (void)DecodeUtf8(field);
            double number = 0;
            (void)ParseNumber(field, number);
        }
    }
    return 0;
}
