#include "planning/looping_methods.h"

#include <array>
#include <stdexcept>

namespace netplan::planning {
namespace {

// A new method: its file defines its row, and the row is listed here.
constexpr std::array<const LoopingMethod*, 2> kMethods = {&kGreedyLooping, &kOptimalLooping};

}  // namespace

std::span<const LoopingMethod* const> looping_methods() { return kMethods; }

const LoopingMethod* find_looping_method(std::string_view name) {
    for (const LoopingMethod* m : kMethods)
        if (name == m->name) return m;
    return nullptr;
}

const LoopingMethod& looping_method(std::string_view name) {
    if (const LoopingMethod* m = find_looping_method(name)) return *m;
    throw std::invalid_argument(no_such_method(name));
}

const char* stage_entry(const LoopingReport& r) {
    const LoopingMethod& m = looping_method(r.method);
    return r.protect == Protect::kPoints ? m.points_entry : m.entry;
}

std::string no_such_method(std::string_view name) {
    return "--looping: '" + std::string(name) + "' is no looping method; the methods are " +
           looping_method_names(", ");
}

std::string looping_method_names(std::string_view separator) {
    std::string names;
    for (const LoopingMethod* m : kMethods) names += (names.empty() ? "" : std::string(separator)) + m->name;
    return names;
}

}  // namespace netplan::planning
