#include "inputs/utf8.h"

namespace netplan {

size_t utf8_sequence(std::string_view s, size_t i, char32_t& code_point) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        code_point = b0;
        return 1;
    }
    size_t n;
    char32_t cp, lowest;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1F, lowest = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0F, lowest = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07, lowest = 0x10000;
    } else {
        return 0;  // a continuation byte, or 0xF8..0xFF
    }
    if (s.size() - i < n) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    code_point = cp;
    return n;
}

bool is_utf8(std::string_view s) {
    char32_t cp;
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8_sequence(s, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool is_printable(std::string_view s) {
    if (s.size() > 60 || !is_utf8(s)) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

size_t utf8_length(std::string_view s) {
    size_t count = 0;
    char32_t cp;
    for (size_t i = 0; i < s.size(); ++count) {
        const size_t n = utf8_sequence(s, i, cp);
        i += n ? n : 1;
    }
    return count;
}

}  // namespace netplan
