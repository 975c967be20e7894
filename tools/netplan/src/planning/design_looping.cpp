#include "planning/design_looping.h"

#include <stdexcept>

namespace netplan::planning {

LoopedDesign design_with_looping(const Input& in, const LoopingTable& table, const LoopingChoice& c,
                                 const StageHook& hook, const AvailableAfterTree& available) {
    if (const std::string why = refusal(table, c); !why.empty()) throw std::invalid_argument(why);
    const LoopingMethod& m = looping_method(c.method);
    return m.run(in, table, c.time_limit.value_or(m.default_seconds), c.protect, hook, available);
}

std::string refusal(const LoopingTable& table, const LoopingChoice& c) {
    const LoopingMethod* m = find_looping_method(c.method);
    if (!m) return no_such_method(c.method);
    if (std::string why = m->refuses(options_of(table), c.protect); !why.empty()) return why;
    if (c.time_limit && !(*c.time_limit > 0 && *c.time_limit <= kMaxTimeLimit))
        return "--time-limit must be a number of seconds more than 0 and at most 86400 (24 hours)";
    return "";
}

}  // namespace netplan::planning
