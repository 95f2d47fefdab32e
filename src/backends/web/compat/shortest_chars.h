// Shortest-form number text and its reading, as std::to_chars and std::from_chars do
// for float and double with no format given: the browser build's C++ library (libc++
// 13) lacks them, and web_compat.h puts these in their place. Standard C only, so the
// native tests compare them with the real ones.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace pw::web_compat {

// The shortest digits that read back as `value`, laid out as std::to_chars does with
// no format given: fixed or scientific, whichever is shorter, fixed on a tie.
template <typename Float>
std::to_chars_result ShortestToChars(char* first, char* last, Float value) {
    std::string text;
    if (value != value) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else if (value - value != 0) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        constexpr int MAX_DIGITS = std::is_same_v<Float, float> ? 9 : 17;
        char sci[48];
        for (int digits = 1; digits <= MAX_DIGITS; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            Float back = std::is_same_v<Float, float>
                             ? static_cast<Float>(std::strtof(sci, nullptr))
                             : static_cast<Float>(std::strtod(sci, nullptr));
            if (back == value) break;
        }
        // sci is "[-]d[.ddd]e(+|-)xx".
        const char* p = sci;
        std::string sign;
        if (*p == '-') sign = "-", ++p;
        std::string mantissa;
        for (; *p != 'e'; ++p)
            if (*p != '.') mantissa += *p;
        const int exponent = std::atoi(p + 1);
        const int n = static_cast<int>(mantissa.size());
        std::string scientific = mantissa.substr(0, 1);
        if (n > 1) scientific += "." + mantissa.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        scientific += e;
        std::string fixed;
        if (exponent < 0)
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
        else if (n <= exponent + 1) {
            // A whole number is written with its exact digits, as printf's %.0f has them
            // (the same length as the shortest digits padded with zeros).
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed = whole;
        } else
            fixed = mantissa.substr(0, exponent + 1) + "." + mantissa.substr(exponent + 1);
        text = sign + (fixed.size() <= scientific.size() ? fixed : scientific);
    }
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// As std::from_chars in its general format: no leading blank or '+', no hexadecimal.
template <typename Float>
std::from_chars_result FromChars(const char* first, const char* last, Float& value) {
    std::string text(first, last);
    const std::size_t body = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= body ||
        !(std::isdigit(static_cast<unsigned char>(text[body])) || text[body] == '.' ||
          std::isalpha(static_cast<unsigned char>(text[body]))))
        return {first, std::errc::invalid_argument};
    // "0x1p3" reads as the 0 before the x.
    if (text.size() > body + 1 && text[body] == '0' &&
        (text[body + 1] == 'x' || text[body + 1] == 'X'))
        text.resize(body + 1);
    errno = 0;
    char* end = nullptr;
    const Float parsed = std::is_same_v<Float, float>
                             ? static_cast<Float>(std::strtof(text.c_str(), &end))
                             : static_cast<Float>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc()};
}

}  // namespace pw::web_compat
