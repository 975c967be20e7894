#include "stages/looping_options.h"

#include "inputs/fields.h"

#include <stdexcept>

namespace netplan {

LoopingTable to_table(const LoopingOptions& o) {
    LoopingTable t{};
    auto stop = [&t](const std::optional<int>& pct, int on, int threshold) {
        if (!pct) return;
        t[on] = 1;
        t[threshold] = *pct;
    };
    stop(o.stop_points, 0, 3);
    stop(o.stop_hubs, 1, 4);
    stop(o.stop_large, 2, 5);
    stop(o.stop_taille, 11, 12);
    t[6] = o.large_size;
    t[7] = o.score_points ? 1 : 0;
    t[8] = 0;
    t[9] = o.hubs_on_one_loop ? 1 : 0;
    t[10] = o.per_cost ? 1 : 0;
    return t;
}

LoopingTable parse_params(const std::string& text) {
    LoopingTable t{};
    size_t at = 0, n = 0;
    while (true) {
        const size_t comma = text.find(',', at);
        const std::string item = text.substr(at, comma == std::string::npos ? comma : comma - at);
        if (n == t.size())
            throw std::invalid_argument("--params: more than 13 entries");
        if (auto e = parse_int32(item, t[n]))
            throw std::invalid_argument("--params: entry " + std::to_string(n) + " '" + item + "' " +
                                        e->why);
        ++n;
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (n != t.size())
        throw std::invalid_argument("--params: " + std::to_string(n) + " entries, expected 13");
    return t;
}

}  // namespace netplan
