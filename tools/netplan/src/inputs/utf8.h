// utf8.h -- the UTF-8 checks of free-text fields: whole sequences only, as the outputs need them.
#pragma once

#include <cstddef>
#include <string_view>

namespace netplan {

// The length (1 to 4) of the well-formed UTF-8 sequence that starts at s[i], or 0 when there is
// none: a stray continuation byte, a truncated sequence, an overlong form, a surrogate, or a code
// point above U+10FFFF. `code_point` receives the decoded value when the length is not 0.
size_t utf8_sequence(std::string_view s, size_t i, char32_t& code_point);

bool is_utf8(std::string_view s);

// Text a message may quote: at most 60 bytes of UTF-8 without control characters (others would
// garble a terminal, or flood it).
bool is_printable(std::string_view s);

// Code points of well-formed text (each ill-formed byte counts as one), for sizing labels.
size_t utf8_length(std::string_view s);

}  // namespace netplan
