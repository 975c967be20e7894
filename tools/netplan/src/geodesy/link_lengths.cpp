#include "geodesy/link_lengths.h"

#include <charconv>
#include <cmath>

namespace netplan {

std::string format_length_m(double m) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::round(m * 1000.0) / 1000.0);
    return std::string(buf, end);
}

}  // namespace netplan
