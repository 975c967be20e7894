#include "roads/write_link_lines.h"

#include "inputs/antimeridian.h"
#include "inputs/link_lines.h"

#include <charconv>
#include <string>
#include <vector>

namespace netplan {

namespace {

void put_number(std::string& s, double x) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, x);
    s.append(b, r.ptr);
}

}  // namespace

bool put_link_lines_geojson(std::FILE* f, const Input& in) {
    const LinkPaths paths(in);
    bool first = true;
    std::string s = "{\"type\":\"FeatureCollection\",\"features\":[\n";
    auto put = [&](const Links& l, LinkSource src, int built) {
        for (int r = 0; r < l.size(); ++r) {
            const LonLatPath p = paths.path(src, l.a[r], l.b[r], l.cost[r]);
            s += first ? "" : ",\n";
            first = false;
            s += "{\"type\":\"Feature\",\"properties\":{\"cost\":";
            put_number(s, l.cost[r]);
            // A LineString, or a MultiLineString of its parts when it crosses ±180°.
            std::vector<LonLatPath> parts = split_at_antimeridian(p);
            if (parts.empty()) parts.push_back(p);  // a line of no length on ±180°
            const bool multi = parts.size() > 1;
            s += ",\"built\":" + std::to_string(built) + "},\"geometry\":{\"type\":\"";
            s += multi ? "MultiLineString\",\"coordinates\":[" : "LineString\",\"coordinates\":";
            for (size_t k = 0; k < parts.size(); ++k) {
                const LonLatPath& part = parts[k];
                s += k ? ",[" : "[";
                for (size_t v = 0; v < part.size(); ++v) {
                    s += v ? ",[" : "[";
                    put_number(s, part.lon[v]);
                    s += ',';
                    put_number(s, part.lat[v]);
                    s += ']';
                }
                s += ']';
            }
            s += multi ? "]}}" : "}}";
            if (s.size() > (1 << 20)) {
                if (std::fwrite(s.data(), 1, s.size(), f) != s.size()) return false;
                s.clear();
            }
        }
        return true;
    };
    if (!put(in.built, LinkSource::built, 1) || !put(in.candidates, LinkSource::candidates, 0)) return false;
    s += "\n]}\n";
    return std::fwrite(s.data(), 1, s.size(), f) == s.size() && std::fflush(f) == 0;
}

}  // namespace netplan
