#include "maps/xml_text.h"

#include "base/utf8.h"

namespace netplan {

std::string xml_text(std::string_view s) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
    std::string o;
    o.reserve(s.size());
    char32_t cp = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8_sequence(s, i, cp);
        if (n == 0) {
            o += kReplacement;
            ++i;
            continue;
        }
        switch (cp) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '"': o += "&quot;"; break;
            case 0xFFFE:
            case 0xFFFF: o += kReplacement; break;
            default:
                if (cp < 0x20)
                    o += ' ';
                else
                    o.append(s.substr(i, n));
        }
        i += n;
    }
    return o;
}

}  // namespace netplan
