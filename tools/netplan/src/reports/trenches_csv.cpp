#include "reports/trenches_csv.h"

#include "base/link_lengths.h"
#include "base/numbers.h"
#include "base/write_file.h"

namespace netplan {
namespace {

// A class name as one CSV field, quoted when it holds a comma, a quote or a line break.
std::string field(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

}  // namespace

std::string trenches_csv(const MeasuredDesign& m) {
    std::string text = "trench,class,length_m,cost,links,link_ids\n";
    if (!m.trenches || !m.roads) return text;
    const RoadGraph& g = m.roads->graph;
    const DugTrenches& t = *m.trenches;
    for (size_t k = 0; k < t.dug.piece.size(); ++k) {
        const uint32_t e = t.dug.piece[k];
        std::string ids;
        for (const auto& [a, b] : t.links_in[k]) ids += (ids.empty() ? "" : " ") + std::to_string(a) + "-" + std::to_string(b);
        text += std::to_string(e) + "," + field(g.classes[g.cls[e]]) + "," + format_length_m(g.metres[e]) + "," +
                format_cost(g.cost[e]) + "," + std::to_string(t.dug.links[k]) + "," + ids + "\n";
    }
    return text;
}

void write_trenches_csv(const std::filesystem::path& file, const MeasuredDesign& m) {
    write_file(file, trenches_csv(m));
}

}  // namespace netplan
