// The browser build's number text against the standard library's own (libstdc++ here):
// every line the runner prints has numbers in it, and the web build's e2e output is
// compared with the native expected files byte for byte.
#include "backends/web/compat/shortest_chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// value. It adds no terminating zero, so the string is cut at r.ptr.
template <typename Float>
std::string Standard(Float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <typename Float>
std::string Ours(Float v) {
    char buf[64];
    auto r = pw::web_compat::ShortestToChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <typename Float>
std::vector<Float> Samples() {
    using Limits = std::numeric_limits<Float>;
    // The literals with an f are rounded to float first, so the double list gets the widened
    // value: 0.1f becomes 0.10000000149011612, a long text where the float one is just 0.1.
    std::vector<Float> v = {0,
                            -0.0f,
                            1,
                            -1,
                            0.1f,
                            0.5f,
                            100,
                            1e20f,
                            1e-4f,
                            1.25e-5f,
                            123456792.0f,
                            265.87701416015625f,
                            1014.1229f,
                            1.0f / 3,
                            Limits::max(),
                            Limits::min(),
                            Limits::denorm_min(),
                            Limits::lowest(),
                            Limits::epsilon(),
                            Limits::infinity(),
                            -Limits::infinity(),
                            Limits::quiet_NaN()};
    // Random bit patterns reach every exponent, and small integers and decimals the app's
    // own numbers.
    std::mt19937_64 random(7);
    using Bits = std::conditional_t<sizeof(Float) == 4, uint32_t, uint64_t>;
    // The fixed seed gives the same values on each run, so a mismatch can be repeated. For floats
    // the cast keeps the low 32 of the 64 random bits.
    for (int i = 0; i < 20000; ++i) {
        Float f = std::bit_cast<Float>(static_cast<Bits>(random()));
        // False only for NaN: random NaN patterns are dropped, and the one quiet NaN in the list
        // above stands for them.
        if (f == f) v.push_back(f);
        // Thousandths from -100 to 100: a remainder of 123456 becomes 23456 and then 23.456.
        v.push_back(static_cast<Float>(static_cast<int>(random() % 200001) - 100000) / 1000);
    }
    return v;
}

TEST(ShortestChars, WritesWhatTheStandardLibraryWritesForFloats) {
    // Stops at the first mismatch and prints the value's bits, since its text is the very thing in
    // doubt.
    for (float f : Samples<float>())
        ASSERT_EQ(Ours(f), Standard(f)) << std::bit_cast<uint32_t>(f);
}

TEST(ShortestChars, WritesWhatTheStandardLibraryWritesForDoubles) {
    for (double d : Samples<double>())
        ASSERT_EQ(Ours(d), Standard(d)) << std::bit_cast<uint64_t>(d);
}

TEST(ShortestChars, SaysWhenTheBufferIsTooSmall) {
    char buf[3];
    // "1234.5" takes six characters and the buffer has three. The end pointer expected below is
    // what std::to_chars returns in that case too.
    auto r = pw::web_compat::ShortestToChars(buf, buf + sizeof buf, 1234.5);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(ShortestChars, ReadsAsTheStandardLibraryReads) {
    // Besides plain numbers, these hold texts that from_chars reads in part or refuses: "12abc"
    // stops after 2 characters and "0.1e" after 3, "0x1p3" reads as 0 and stops at the x, while a
    // leading plus or space is an error. 1e999 and 1e-999 are out of range for both types.
    const std::vector<std::string> texts = {"1.5",  "-0.25", "1e5",    "3.",    ".5",   "0x1p3",
                                            "+1",   " 1",    "",       "-",     "abc",  "inf",
                                            "-nan", "1e999", "1e-999", "12abc", "0.1e", "7e+2x"};
    for (const std::string& t : texts) {
        for (int asFloat = 0; asFloat < 2; ++asFloat) {
            const char* first = t.data();
            const char* last = t.data() + t.size();
            if (asFloat) {
                float a = -7, b = -7;
                auto ra = std::from_chars(first, last, a);
                auto rb = pw::web_compat::FromChars(first, last, b);
                EXPECT_EQ(rb.ec, ra.ec) << t;
                // Compared as offsets from the start, so a failure shows how many characters each
                // one took.
                EXPECT_EQ(rb.ptr - first, ra.ptr - first) << t;
                // The value counts only after a successful read. Comparing bits lets "-nan" match,
                // which == never would, and tells -0 from 0.
                if (ra.ec == std::errc()) {
                    EXPECT_EQ(std::bit_cast<uint32_t>(b), std::bit_cast<uint32_t>(a)) << t;
                }
            } else {
                double a = -7, b = -7;
                auto ra = std::from_chars(first, last, a);
                auto rb = pw::web_compat::FromChars(first, last, b);
                EXPECT_EQ(rb.ec, ra.ec) << t;
                EXPECT_EQ(rb.ptr - first, ra.ptr - first) << t;
                if (ra.ec == std::errc()) {
                    EXPECT_EQ(std::bit_cast<uint64_t>(b), std::bit_cast<uint64_t>(a)) << t;
                }
            }
        }
    }
}

}  // namespace
