#include "reports/json_text.h"

#include "base/utf8.h"

#include <charconv>
#include <cmath>

namespace netplan::json_text {

void put(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (v == 0) {
        out += std::signbit(v) ? "-0.0" : "0.0";
        return;
    }
    // The shortest round-trip digits d1.d2...dk and exponent E, laid out as dump() lays them out:
    // with n = E + 1, plain digits while -4 < n <= 15, else d1.d2...dke±XX.
    char sci[32];
    const char* end = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
    const char* p = sci;
    if (*p == '-') out += '-', ++p;
    char digits[20];
    int k = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[k++] = *p;
    int e = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, e);
    const int n = e + 1;
    if (k <= n && n <= 15) {
        out.append(digits, k).append(static_cast<size_t>(n - k), '0').append(".0");
    } else if (0 < n && n <= 15) {
        out.append(digits, n).append(".").append(digits + n, k - n);
    } else if (-4 < n && n <= 0) {
        out.append("0.").append(static_cast<size_t>(-n), '0').append(digits, k);
    } else {
        out += digits[0];
        if (k > 1) out.append(".").append(digits + 1, k - 1);
        out += 'e';
        out += e < 0 ? '-' : '+';
        const int a = e < 0 ? -e : e;
        if (a < 10) out += '0';
        char x[8];
        out.append(x, std::to_chars(x, x + sizeof x, a).ptr);
    }
}

void put(std::string& out, int64_t v) {
    char x[24];
    out.append(x, std::to_chars(x, x + sizeof x, v).ptr);
}

void put(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (!is_utf8(s)) {  // each ill-formed byte as U+FFFD: the file stays UTF-8
        std::string well;
        char32_t cp;
        for (size_t i = 0; i < s.size();) {
            const size_t n = utf8_sequence(s, i, cp);
            well.append(n ? s.substr(i, n) : std::string_view("\xEF\xBF\xBD"));
            i += n ? n : 1;
        }
        put(out, std::string_view(well));
        return;
    }
    out += '"';
    size_t plain = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out.append("\\u00").append(1, kHex[c >> 4]).append(1, kHex[c & 15]);
        }
    }
    out.append(s.substr(plain));
    out += '"';
}

double degrees(double v) {
    const double r = std::round(v * 1e7) / 1e7;
    return r == 0 ? 0.0 : r;  // no -0.0
}

}  // namespace netplan::json_text
