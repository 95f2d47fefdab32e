// What the browser build's C++ library (libc++ 13) lacks of C++20 and the rest of the
// code uses; the build includes this header ahead of every source file, so no portable
// file needs a branch for it. Each piece behaves as the standard says, as far as the app
// relies on it:
// - std::to_chars and std::from_chars for float and double (shortest exact form),
// - std::bit_cast,
// - std::jthread, which runs its function to the end as it is made: this build has no
//   threads, and its one user only wants the work done before it joins.
#pragma once

#include <charconv>
#include <utility>

#include "shortest_chars.h"

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return pw::web_compat::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return pw::web_compat::ShortestToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return pw::web_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return pw::web_compat::FromChars(first, last, value);
}

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

class jthread {
  public:
    jthread() = default;
    template <class F>
    explicit jthread(F&& f) {
        std::forward<F>(f)();
    }
    bool joinable() const { return false; }
    void join() {}
    int native_handle() { return 0; }
};

}  // namespace std
