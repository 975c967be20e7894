#include "reports/links_csv.h"

#include <charconv>

namespace netplan {

std::string links_csv(const Links& built, const Links& candidates) {
    std::string text = "id1,id2,cost,built\n";
    text.reserve(text.size() + 40 * (static_cast<size_t>(built.size()) + candidates.size()));
    char line[96];  // two 32-bit ids, a double's shortest text, the flag
    for (const auto& [links, flag] : {std::pair<const Links*, char>{&built, '1'}, {&candidates, '0'}})
        for (int i = 0; i < links->size(); ++i) {
            char* p = std::to_chars(line, line + 12, links->a[i]).ptr;
            *p++ = ',';
            p = std::to_chars(p, p + 12, links->b[i]).ptr;
            *p++ = ',';
            p = std::to_chars(p, p + 32, links->cost[i]).ptr;
            *p++ = ',';
            *p++ = flag;
            *p++ = '\n';
            text.append(line, p);
        }
    return text;
}

}  // namespace netplan
