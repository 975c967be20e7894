#include "maps/looping_text.h"

#include "base/numbers.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace netplan {

std::string stop_targets_text(const LoopingTable& t) {
    const LoopingOptions o = options_of(t);
    std::string stops;
    auto stop = [&](const std::optional<int>& pct, const std::string& what) {
        if (pct) stops += (stops.empty() ? "" : ", ") + what + " " + std::to_string(*pct) + " %";
    };
    stop(o.stop_points, "points");
    stop(o.stop_hubs, "hubs");
    stop(o.stop_large, "large points (taille of " + grouped(static_cast<int64_t>(o.large_size)) + " or more)");
    stop(o.stop_taille, "size");
    return stops.empty() ? "none (loops all)" : stops;
}

std::string looping_line_text(const planning::LoopingReport& r) {
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&buf, &size);
    if (!f) throw std::bad_alloc();
    planning::print_looping_line(f, r);
    std::fclose(f);
    const std::unique_ptr<char, decltype(&std::free)> owned(buf, &std::free);
    std::string text(buf, size);
    if (text.rfind("looping", 0) == 0) text.erase(0, text.find_first_not_of(' ', 7));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace netplan
