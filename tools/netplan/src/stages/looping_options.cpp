/*
 * Carries the looping settings between three forms: named options, the integer table indexed by
 * enumerator, and the comma-separated text of --params. The two conversions walk one list of
 * scenarios, so a stop target goes out and comes back through the same pair of entries. Parsed
 * text is checked for form and entry count alone, and the name list serves its error messages.
 */
#include "stages/looping_options.h"

#include "inputs/fields.h"

#include <stdexcept>

namespace netplan {
namespace {

// A stop scenario: its switch and its threshold.
struct Scenario {
    netstage2_param on, threshold;
    std::optional<int> LoopingOptions::*target;
};

constexpr Scenario kScenarios[] = {
    {NETSTAGE2_STOP_POINTS, NETSTAGE2_STOP_POINTS_PCT, &LoopingOptions::stop_points},
    {NETSTAGE2_STOP_SUP, NETSTAGE2_STOP_SUP_PCT, &LoopingOptions::stop_hubs},
    {NETSTAGE2_STOP_LARGE, NETSTAGE2_STOP_LARGE_PCT, &LoopingOptions::stop_large},
    {NETSTAGE2_STOP_TAILLE, NETSTAGE2_STOP_TAILLE_PCT, &LoopingOptions::stop_taille},
};

// Looked up by enumerator value, so the order must follow the enum. A name left out at the end
// would compile and leave a null pointer.
const char* const kNames[NETSTAGE2_PARAM_COUNT] = {
    "NETSTAGE2_STOP_POINTS",     "NETSTAGE2_STOP_SUP",      "NETSTAGE2_STOP_LARGE",
    "NETSTAGE2_STOP_POINTS_PCT", "NETSTAGE2_STOP_SUP_PCT",  "NETSTAGE2_STOP_LARGE_PCT",
    "NETSTAGE2_LARGE_SIZE",      "NETSTAGE2_SCORE_POINTS",  "NETSTAGE2_UNUSED",
    "NETSTAGE2_SUP_ON_ONE_LOOP", "NETSTAGE2_PER_WEIGHT",    "NETSTAGE2_STOP_TAILLE",
    "NETSTAGE2_STOP_TAILLE_PCT",
};

}  // namespace

LoopingTable to_table(const LoopingOptions& o) {
    LoopingTable t{};
    for (const Scenario& s : kScenarios) {
        // Tests presence, not value: a target of 0 still sets the switch to 1 with threshold 0.
        if (!(o.*s.target)) continue;
        t[s.on] = 1;
        t[s.threshold] = *(o.*s.target);
    }
    t[NETSTAGE2_LARGE_SIZE] = o.large_size;
    t[NETSTAGE2_SCORE_POINTS] = o.score_points ? 1 : 0;
    t[NETSTAGE2_UNUSED] = 0;
    t[NETSTAGE2_SUP_ON_ONE_LOOP] = o.hubs_on_one_loop ? 1 : 0;
    t[NETSTAGE2_PER_WEIGHT] = o.per_cost ? 1 : 0;
    return t;
}

LoopingOptions options_of(const LoopingTable& t) {
    LoopingOptions o;
    for (const Scenario& s : kScenarios)
        if (t[s.on] == 1) o.*s.target = t[s.threshold];
    o.large_size = t[NETSTAGE2_LARGE_SIZE];
    o.score_points = t[NETSTAGE2_SCORE_POINTS] == 1;
    o.hubs_on_one_loop = t[NETSTAGE2_SUP_ON_ONE_LOOP] == 1;
    // Any nonzero entry counts here, whereas the other switches need exactly 1: an entry of 2
    // reads as true here and false there.
    o.per_cost = t[NETSTAGE2_PER_WEIGHT] != 0;
    return o;
}

const char* table_entry_name(int i) { return i >= 0 && i < NETSTAGE2_PARAM_COUNT ? kNames[i] : "?"; }

LoopingTable parse_params(const std::string& text) {
    LoopingTable t{};
    const std::string count = std::to_string(t.size());
    size_t at = 0, n = 0;
    // Commas separate items, so a trailing one yields a last empty item: "1,2," gives "1", "2" and
    // "".
    while (true) {
        const size_t comma = text.find(',', at);
        const std::string item = text.substr(at, comma == std::string::npos ? comma : comma - at);
        // Must precede the parse, which writes into t[n].
        if (n == t.size()) throw std::invalid_argument("--params: more than " + count + " entries");
        if (auto e = parse_int32(item, t[n]))
            throw std::invalid_argument("--params: entry " + std::to_string(n) + " (" +
                                        kNames[n] + ") '" + item + "' " + e->why);
        ++n;
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (n != t.size())
        throw std::invalid_argument("--params: " + std::to_string(n) + " entries, expected " + count);
    return t;
}

}  // namespace netplan
