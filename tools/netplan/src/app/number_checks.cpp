#include "app/number_checks.h"

#include "inputs/fields.h"

namespace netplan {

CLI::Validator whole(int low, int high, const std::string& words) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            int v = 0;
            if (parse_int32(text, v) || v < low || v > high) return "'" + text + "' is not " + words;
            return "";
        },
        "");
}

CLI::Validator finite(double low, bool low_allowed, double high, const std::string& words) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0;
            if (parse_finite(text, v) || v < low || (v == low && !low_allowed) || v > high)
                return "'" + text + "' is not " + words;
            return "";
        },
        "");
}

}  // namespace netplan
