// Feeds arbitrary bytes to the preferences file's reader. Whatever it accepts, written out
// again and read back, gives the same values: a store that loaded a file never writes
// one it could not read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/prefs/prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    auto values = pw::PrefsStore::Parse(text, &problem);
    if (!values) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    const std::string written = pw::PrefsStore::Format(*values);
    auto again = pw::PrefsStore::Parse(written, &problem);
    if (!again || again->size() != values->size()) __builtin_trap();
    for (auto a = values->begin(), b = again->begin(); a != values->end(); ++a, ++b) {
        if (a->first != b->first || a->second.type != b->second.type) __builtin_trap();
        if (a->second.i != b->second.i) __builtin_trap();
        // Bit for bit, so that NaN and -0 survive too.
        if (std::memcmp(&a->second.f, &b->second.f, sizeof(float)) != 0) __builtin_trap();
    }
    return 0;
}
