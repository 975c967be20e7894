// rule_cases.h -- the cases of the shared input rules (tests/input_rules/cases.json) as each
// reader's runner takes them.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <string>

namespace netplan_test {

// Whether case c applies to `reader` ("csv", "gis" or "python": a host's values).
inline bool applies(const nlohmann::json& c, const char* reader) {
    return !c.contains("readers") || std::find(c["readers"].begin(), c["readers"].end(), reader) != c["readers"].end();
}

// The text with every quoted value blanked: readers write one value in their own forms.
inline std::string blanked(const std::string& text) { return std::regex_replace(text, std::regex("'[^']*'"), "''"); }

// The line of `output` after `place`; "" when no line holds it.
inline std::string after(const std::string& output, const std::string& place) {
    const size_t at = output.find(place);
    if (at == std::string::npos) return "";
    const size_t from = at + place.size();
    return output.substr(from, output.find('\n', from) - from);
}

// Whether `message`, the text after its place, is case c's for this reader: it begins with the
// case's message, quoted values blanked.
inline bool is_case_message(const nlohmann::json& c, const char* reader, const std::string& message) {
    const nlohmann::json& m = c["message"];
    const std::string want = m.is_object() ? m[reader].get<std::string>() : m.get<std::string>();
    return blanked(message).rfind(blanked(want), 0) == 0;
}

}  // namespace netplan_test
