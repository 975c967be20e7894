#include "reports/summary.h"

#include "reports/write_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <unordered_set>

namespace netplan {

Summary summarize(const std::string& input_dir, const Input& in, const Design& d,
                  const LoopingTable& table, const std::vector<bool>& on_loop) {
    Summary s;
    s.input_dir = input_dir;
    s.points = in.points.size();
    for (int sup : in.points.sup) s.hubs += sup == 1;
    s.built = in.built.size();
    s.candidates = in.candidates.size();
    s.demands = in.demands.size();
    s.dropped_links = in.dropped_links.count;
    s.dropped_demands = in.dropped_demands.count;
    s.components = static_cast<int>(std::unordered_set<int>(d.labels.begin(), d.labels.end()).size());
    s.tree = d.tree.size();
    s.loops = d.loops.size();
    s.routes = d.routes.size();
    std::set<std::pair<int, int>> used;
    for (int r = 0; r < d.routes.size(); ++r) {
        const int p = d.routes.point[r], q = d.routes.predecessor[r];
        if (used.insert({std::min(p, q), std::max(p, q)}).second) s.routed_cost += d.routes.cost[r];
    }
    s.routed_links = static_cast<int>(used.size());
    s.built_cost = in.built.total_cost();
    s.tree_cost = d.tree.total_cost();
    s.loops_cost = d.loops.total_cost();
    s.coverage = coverage(in.points, on_loop);
    s.routed = count_demands(in.points, d.network, in.demands);
    s.table = table;
    s.ms = d.ms;
    s.coverage_curve = coverage_curve(in.points, in.built, d.tree, d.loops);
    return s;
}

namespace {

double share(int64_t part, int64_t whole) { return whole ? static_cast<double>(part) / whole : 0.0; }

// Keys keep the order written here, which follows the terminal summary.
using Json = nlohmann::ordered_json;

Json on_loop(int64_t on, int64_t all) {
    return {{"on_loop", on}, {"total", all}, {"share", share(on, all)}};
}

Json curve_json(const std::vector<CurvePoint>& curve) {
    Json a = Json::array();
    for (const CurvePoint& c : curve)
        a.push_back({{"cost", c.cost}, {"points_share", c.points_share}, {"taille_share", c.taille_share}});
    return a;
}

}  // namespace

void write_summary_json(const std::filesystem::path& file, const Summary& s) {
    Json j = {
        {"input", {{"folder", s.input_dir},
                   {"points", s.points},
                   {"hubs", s.hubs},
                   {"built_links", s.built},
                   {"candidate_links", s.candidates},
                   {"demands", s.demands},
                   {"links_left_out", s.dropped_links},
                   {"demands_left_out", s.dropped_demands}}},
        {"looping_table", s.table},
        {"stages",
         {{"prekruskal", {{"components", s.components}, {"ms", s.ms.prekruskal_ms}}},
          {"kruskal", {{"links", s.tree}, {"cost", s.tree_cost}, {"ms", s.ms.kruskal_ms}}},
          {"bouclage", {{"links", s.loops}, {"cost", s.loops_cost}, {"ms", s.ms.bouclage_ms}}},
          {"dijkstra", {{"rows", s.routes},
                        {"links", s.routed_links},
                        {"cost", s.routed_cost},
                        {"ms", s.ms.dijkstra_ms}}}}},
        {"network", {{"links", s.built + s.tree + s.loops},
                     {"cost", s.built_cost + s.tree_cost + s.loops_cost},
                     {"built_cost", s.built_cost}}},
        {"on_loop", {{"points", on_loop(s.coverage.points_on_loop, s.coverage.points)},
                     {"hubs", on_loop(s.coverage.hubs_on_loop, s.coverage.hubs)},
                     {"taille", on_loop(s.coverage.taille_on_loop, s.coverage.taille)}}},
        {"demands", {{"routed", s.routed.routed},
                     {"not_routed", s.routed.same_point + s.routed.no_path},
                     {"same_point", s.routed.same_point},
                     {"no_path", s.routed.no_path}}},
        {"coverage_curve", curve_json(s.coverage_curve)},
    };
    write_file(file, j.dump(2) + "\n");
}

void print_summary(std::FILE* out, const Summary& s) {
    const auto pct = [](int64_t a, int64_t b) { return 100.0 * share(a, b); };
    std::fprintf(out, "input      %d points (%d hubs), %d built links, %d candidates, %d demands\n",
                 s.points, s.hubs, s.built, s.candidates, s.demands);
    std::fprintf(out, "stage      %-11s %6s %-26s %12s %13s\n", "entry", "rows", "", "cost", "time   ");
    auto row = [&](const char* entry, int n, const std::string& what, const std::string& cost, double ms) {
        std::fprintf(out, "           %-11s %6d %-26s %12s %10.3f ms\n", entry, n, what.c_str(),
                     cost.c_str(), ms);
    };
    auto g = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.6g", v);
        return std::string(b);
    };
    row("PreKruskal", s.components, "components (built links)", "", s.ms.prekruskal_ms);
    row("Kruskal", s.tree, "tree links", g(s.tree_cost), s.ms.kruskal_ms);
    row("Bouclage", s.loops, "loop links", g(s.loops_cost), s.ms.bouclage_ms);
    row("Dijkstra", s.routes, "route rows, on " + std::to_string(s.routed_links) + " links",
        g(s.routed_cost), s.ms.dijkstra_ms);
    std::fprintf(out, "network    %d links (%d built, %d tree, %d loop), cost %.6g\n",
                 s.built + s.tree + s.loops, s.built, s.tree, s.loops,
                 s.built_cost + s.tree_cost + s.loops_cost);
    const Coverage& c = s.coverage;
    std::fprintf(out, "on a loop  points %lld/%lld (%.1f%%), hubs %lld/%lld (%.1f%%), taille %.1f%%\n",
                 static_cast<long long>(c.points_on_loop), static_cast<long long>(c.points),
                 pct(c.points_on_loop, c.points), static_cast<long long>(c.hubs_on_loop),
                 static_cast<long long>(c.hubs), pct(c.hubs_on_loop, c.hubs),
                 pct(c.taille_on_loop, c.taille));
    std::fprintf(out, "demands    %d routed, %d not routed (%d with no path, %d from a point to itself)\n",
                 s.routed.routed, s.routed.same_point + s.routed.no_path, s.routed.no_path,
                 s.routed.same_point);
}

}  // namespace netplan
