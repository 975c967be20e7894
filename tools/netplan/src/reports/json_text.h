// json_text.h -- JSON values appended straight to text, in the bytes nlohmann::json's dump() writes
// for them: a double in the shortest digits that read back as the same double, always with a
// fraction or an exponent (1.0, 0.25, 1e-05, 1.5e+20), null when not finite; strings escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace netplan::json_text {

void put(std::string& out, double v);
void put(std::string& out, int64_t v);
inline void put(std::string& out, int v) { put(out, static_cast<int64_t>(v)); }
inline void put(std::string& out, uint32_t v) { put(out, static_cast<int64_t>(v)); }
inline void put(std::string& out, bool v) { out += v ? "true" : "false"; }
// Quotes, backslashes and control characters escaped; an ill-formed UTF-8 byte becomes U+FFFD.
void put(std::string& out, std::string_view s);
inline void put(std::string& out, const char* s) { put(out, std::string_view(s)); }

// Degrees rounded to 7 decimals (about a centimetre), the precision of the written coordinates;
// never a negative zero.
double degrees(double v);

}  // namespace netplan::json_text
