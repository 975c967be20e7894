#include "maps/looping_text.h"

#include "maps/numbers.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace netplan {

std::string stop_targets_text(const LoopingTable& t) {
    std::string stops;
    auto stop = [&](int on, int pct, const std::string& what) {
        if (t[on] == 1) stops += (stops.empty() ? "" : ", ") + what + " " + std::to_string(t[pct]) + " %";
    };
    stop(NETSTAGE2_STOP_POINTS, NETSTAGE2_STOP_POINTS_PCT, "points");
    stop(NETSTAGE2_STOP_SUP, NETSTAGE2_STOP_SUP_PCT, "hubs");
    stop(NETSTAGE2_STOP_LARGE, NETSTAGE2_STOP_LARGE_PCT,
         "large points (taille of " + grouped(static_cast<int64_t>(t[NETSTAGE2_LARGE_SIZE])) + " or more)");
    stop(NETSTAGE2_STOP_TAILLE, NETSTAGE2_STOP_TAILLE_PCT, "size");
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
