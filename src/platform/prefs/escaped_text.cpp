/*
 * Maps six characters to two-character backslash codes and back, in one pass each way, so that
 * unescaping an escaped string gives its original bytes again.
 */
#include "platform/prefs/escaped_text.h"

namespace pw {

std::string EscapeText(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ' ':
                out += "\\s";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                // Bytes outside the six pass through unchanged, so UTF-8 text survives; "a b"
                // becomes a\sb.
                out += c;
        }
    }
    return out;
}

std::optional<std::string> UnescapeText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash. A text that ends right at the backslash is
        // refused rather than cut short.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 's':
                out += ' ';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '0':
                // Appends a real NUL, which std::string holds like any other byte.
                out += '\0';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

}  // namespace pw
