#include "reports/links_csv.h"

#include <charconv>

namespace netplan {

namespace {

// Calls put(text, size) with the header, then with each row; stops at the first false.
template <class Put>
bool each_piece(const Links& built, const Links& candidates, Put&& put) {
    static constexpr char kHeader[] = "id1,id2,cost,built\n";
    if (!put(kHeader, sizeof kHeader - 1)) return false;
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
            if (!put(line, static_cast<size_t>(p - line))) return false;
        }
    return true;
}

}  // namespace

std::string links_csv(const Links& built, const Links& candidates) {
    std::string text;
    text.reserve(20 + 40 * (static_cast<size_t>(built.size()) + candidates.size()));
    each_piece(built, candidates, [&](const char* s, size_t n) {
        text.append(s, n);
        return true;
    });
    return text;
}

bool put_links_csv(std::FILE* f, const Links& built, const Links& candidates) {
    return each_piece(built, candidates, [&](const char* s, size_t n) { return std::fwrite(s, 1, n, f) == n; });
}

}  // namespace netplan
