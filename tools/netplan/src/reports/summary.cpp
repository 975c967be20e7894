#include "reports/summary.h"

#include "base/numbers.h"
#include "planning/looping_methods.h"
#include "base/write_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_set>

namespace netplan {

namespace {

double km_to_mm(double km) { return std::round(km * 1e6) / 1e6; }  // lengths to the millimetre

double share(int64_t part, int64_t whole) { return whole ? static_cast<double>(part) / whole : 0.0; }

// Keys keep the order written here.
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

Json input_json(const Summary& s) {
    Json files = Json::object();
    for (const InputFile& f : s.input_files)
        files[f.name] = {{"bytes", f.digest.bytes}, {"sha256", f.digest.sha256}};
    return {{"source", s.input_dir},         {"files", files},
            {"points", s.points},            {"hubs", s.hubs},
            {"large_points", s.large_points}, {"built_links", s.built},
            {"candidate_links", s.candidates}, {"demands", s.demands},
            {"links_left_out", s.dropped_links}, {"demands_left_out", s.dropped_demands}};
}

// A stop target is its percentage when its scenario is on (0 included: met at once) and null
// when it is off, so that the options tell every run apart.
Json target(const std::optional<int>& pct) { return pct ? Json(*pct) : Json(nullptr); }

Json options_json(const LoopingOptions& o) {
    return {{"score", o.score_points ? "points" : "taille"},
            {"per_cost", o.per_cost},
            {"hubs_on_one_loop", o.hubs_on_one_loop},
            {"stop_points", target(o.stop_points)},
            {"stop_hubs", target(o.stop_hubs)},
            {"stop_large", target(o.stop_large)},
            {"stop_taille", target(o.stop_taille)},
            {"large_size", o.large_size}};
}

// The street map and how it was read and priced; trench_costs is the CSV file given or "default"
// (the documented table of netplan's version).
Json roads_json(const RoadOptions& r) {
    return {{"file", r.file},
            {"layer", r.layer.empty() ? Json(nullptr) : Json(r.layer)},
            {"classes", r.classes.empty() ? Json(nullptr) : Json(r.classes)},
            {"class_field", r.class_field},
            {"node_crossings", r.node_crossings},
            {"trench_costs", r.trench_costs.empty() ? "default" : r.trench_costs},
            {"stub_cost_per_m", r.stub_cost_per_m},
            {"max_stub_m", r.max_stub_m}};
}

// The tree is the improved one only where the run reports a Steiner tree.
Json command_json(const CommandOptions& o, const std::optional<steiner::SteinerReport>& tree) {
    Json candidates = nullptr, tiles = nullptr;
    if (const auto& c = o.candidates)
        candidates = {{"neighbours", c->neighbours},
                      {"max_km", std::isfinite(c->max_km) ? Json(c->max_km) : Json(nullptr)},
                      {"cost_fixed", c->cost_fixed},
                      {"cost_per_km", c->cost_per_km}};
    if (const auto& t = o.tiles) tiles = {{"url", t->url}, {"subdomains", t->subdomains}};
    return {{"looping", o.looping},
            {"time_limit", o.time_limit ? Json(*o.time_limit) : Json(nullptr)},
            {"protect", planning::protect_name(o.protect)},
            {"snap_m", o.snap_m},
            {"candidates", candidates},
            {"roads", o.roads ? roads_json(*o.roads) : Json(nullptr)},
            {"tree", tree ? tree->method : "spanning"},
            {"tiles", tiles},
            {"overwrite", o.overwrite},
            {"quiet", o.quiet}};
}

Json table_json(const LoopingTable& t) {
    Json j = Json::object();
    for (int i = 0; i < NETSTAGE2_PARAM_COUNT; ++i) j[table_entry_name(i)] = t[i];
    return j;
}

// Along the roads: what is dug, each trench once, and the shares joined to their main loop after
// any one trench is cut.
Json trenches_json(const TrenchSummary& t) {
    Json by_class = Json::array();
    for (const Trenches::ByClass& c : t.by_class)
        by_class.push_back({{"class", c.cls}, {"km", km_to_mm(c.km)}, {"cost", c.cost}});
    const auto secure = [](int64_t on, int64_t all) {
        return Json{{"secure", on}, {"total", all}, {"share", share(on, all)}};
    };
    return {{"count", t.trenches},
            {"km", km_to_mm(t.km)},
            {"cost", t.cost},
            {"by_class", by_class},
            {"links_km", km_to_mm(t.links_km)},
            {"links_cost", t.links_cost},
            {"sharing", t.sharing},
            {"saved", t.links_cost - t.cost},
            {"stubs", {{"km", km_to_mm(t.stub_km)}, {"cost", t.stub_cost}}},
            {"to_build", t.to_build_sum.value()},
            {"bridges", t.bridges},
            {"after_any_one_cut", {{"points", secure(t.points_secure, t.points)},
                                   {"hubs", secure(t.hubs_secure, t.hubs)}}}};
}

}  // namespace

namespace {

Json element_json(const FailureElement& e) {
    Json j = {{"element", e.kind}};
    if (e.is_point) j["point"] = e.point;
    else if (e.kind == "trench") j["trench"] = e.trench, j["class"] = e.trench_class, j["length_m"] = e.length_m;
    else j["a"] = e.a, j["b"] = e.b;
    const failures::Impact& i = e.impact;
    j["points_cut"] = i.points, j["hubs_cut"] = i.hubs, j["taille_cut"] = i.taille;
    j["demands_cut"] = i.demands, j["volume_cut"] = i.volume;
    return j;
}

Json protected_json(const failures::Protected& p, const FailureSummary& f) {
    return {{"points", p.points}, {"points_share", share(p.points, f.points)},
            {"hubs", p.hubs},     {"hubs_share", share(p.hubs, f.hubs)},
            {"volume", p.volume}, {"volume_share", f.volume > 0 ? p.volume / f.volume : 1.0}};
}

}  // namespace

// What single failures cut: the protected shares, the worst elements and the busiest links.
static Json failures_json(const FailureSummary& f) {
    Json worst = Json::array(), busiest = Json::array();
    for (const FailureElement& e : f.worst) worst.push_back(element_json(e));
    for (const BusyLink& l : f.busiest) busiest.push_back({{"link", l.kind}, {"a", l.a}, {"b", l.b}, {"load", l.load}});
    return {{"volume", f.volume},
            {"cut_elements", f.by_trenches ? "trenches" : "links"},
            {"protected_against_link_cut", protected_json(f.against_link_cut, f)},
            {"protected_against_point_loss", protected_json(f.against_point_loss, f)},
            {"elements_cutting", f.elements},
            {"worst", worst},
            {"busiest_links", busiest}};
}

std::string summary_text(const Summary& s) {
    // read_input keeps the sum of all costs below the largest double, so every sum here is finite.
    const auto cost = [](const CostSum& c) { return c.value(); };
    const CostSum to_build = to_build_sum(s);
    CostSum network = s.existing_sum;
    network.add(to_build);
    Json subnetworks = Json::array();
    for (const Subnetwork& n : s.subnetworks)
        subnetworks.push_back({{"number", n.number},
                               {"points", n.points},
                               {"on_loop", n.on_loop},
                               {"share", share(n.on_loop, n.points)}});
    const Coverage& c = s.coverage;
    Json j = {
        {"netplan", {{"version", s.version}, {"options", command_json(s.command, s.tree_method)}}},
        {"input", input_json(s)},
        {"options", options_json(s.options)},
        {"looping_table", table_json(s.table)},
        {"stages",
         {{"prekruskal", {{"components", s.components}, {"ms", s.ms.prekruskal_ms}}},
          {"kruskal", {{"links", s.tree}, {"cost", cost(s.tree_sum)}, {"ms", s.ms.kruskal_ms}}},
          {"bouclage", {{"links", s.loops}, {"cost", cost(s.loops_sum)}, {"ms", s.ms.bouclage_ms}}},
          {"dijkstra", {{"rows", s.routes},
                        {"links", s.routed_links},
                        {"cost", cost(s.routed_sum)},
                        {"ms", s.ms.dijkstra_ms}}},
          {"netplan", {{"ms", s.ms.netplan_ms}}}}},
        {"parts", {{"count", s.parts.count}, {"largest", s.parts.largest}}},
        {"costs", {{"existing", cost(s.existing_sum)},
                   {"tree", cost(s.tree_sum)},
                   {"loops", cost(s.loops_sum)},
                   {"to_build", cost(to_build)},
                   {"network", cost(network)}}},
        {"network", {{"links", s.built + s.tree + s.loops},
                     {"built", s.built},
                     {"tree", s.tree},
                     {"loops", s.loops}}},
        {"on_loop", {{"points", on_loop(c.points_on_loop, c.points)},
                     {"hubs", on_loop(c.hubs_on_loop, c.hubs)},
                     {"large", on_loop(c.large_on_loop, c.large)},
                     {"taille", on_loop(c.taille_on_loop, c.taille)}}},
        {"subnetworks", subnetworks},
        {"demands", {{"total", s.demands},
                     {"routed", s.routed.routed},
                     {"not_routed", s.routed.same_point + s.routed.no_path},
                     {"same_point", s.routed.same_point},
                     {"no_path", s.routed.no_path}}},
        {"coverage_curve", curve_json(s.coverage_curve)},
    };
    j["options"]["crs"] = s.crs;
    if (const auto& k = s.lengths_km)
        j["lengths_km"] = {{"built", km_to_mm(k->built)}, {"tree", km_to_mm(k->tree)},
                           {"loops", km_to_mm(k->loops)}, {"routes", km_to_mm(k->routes)}};
    j["looping"] = {{"method", s.looping.method},
                    {"protect", planning::protect_name(s.looping.protect)},
                    {"cost", s.looping.cost},
                    {"lower_bound", s.looping.lower_bound},
                    {"gap_percent", s.looping.gap_percent},
                    {"solver_seconds", s.looping.solver_seconds}};
    if (!s.looping.no_bound.empty()) j["looping"]["no_bound"] = s.looping.no_bound;  // why 0
    j["looping"]["bound_reached"] = s.looping.bound_reached();
    if (!s.looping.answer.empty()) j["looping"]["answer"] = s.looping.answer;
    if (const auto& t = s.trenches) j["trenches"] = trenches_json(*t);
    if (const auto& t = s.tree_method)
        j["tree"] = {{"method", t->method},         {"cost", t->cost},       {"lower_bound", t->lower_bound},
                     {"gap_percent", t->gap_percent}, {"seconds", t->seconds}, {"bound_complete", t->bound_complete}};
    j["failures"] = failures_json(s.failures);
    return j.dump(2) + "\n";
}

void write_summary_json(const std::filesystem::path& file, const Summary& s) { write_file(file, summary_text(s)); }

namespace {

// A cost for the terminal, rounded to suit its size as the maps round it; the files keep every
// digit. Beyond a thousand million million, a few significant digits.
std::string reading(const CostSum& c) {
    const double v = c.value();
    if (v == 0) return "0";
    if (!std::isfinite(v) || std::fabs(v) < 1e15) return cost_text(v);
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

}  // namespace

namespace {

void print_failures(std::FILE* out, const FailureSummary& f) {
    const auto pct = [](double a, double b) { return b > 0 ? 100.0 * a / b : 100.0; };
    const char* cut = f.by_trenches ? "any trench cut" : "any link cut ";
    for (const auto& [what, p] : {std::pair{cut, &f.against_link_cut}, std::pair{"any point loss", &f.against_point_loss}})
        std::fprintf(out, "protected  against %s: points %d/%d (%.1f%%), hubs %d/%d (%.1f%%), volume %.1f%%\n", what,
                     p->points, f.points, pct(p->points, f.points), p->hubs, f.hubs, pct(p->hubs, f.hubs),
                     pct(p->volume, f.volume));
    std::fprintf(out, "failures   %d elements cut something (failures.csv)%s\n", f.elements,
                 f.worst.empty() ? "" : "; the worst:");
    for (const FailureElement& e : f.worst) {
        const failures::Impact& i = e.impact;
        const std::string what = e.is_point            ? "point " + std::to_string(e.point)
                                 : e.kind == "trench" ? "trench " + e.trench + " (" + e.trench_class + ", " + e.length_m + " m)"
                                                      : e.kind + " link " + std::to_string(e.a) + "-" + std::to_string(e.b);
        std::fprintf(out, "           %-28s volume %s, %d demands, %d points (%d hubs, taille %lld)\n", what.c_str(),
                     format_cost(i.volume).c_str(), i.demands, i.points, i.hubs, static_cast<long long>(i.taille));
    }
    if (!f.busiest.empty()) {
        std::string busiest;
        for (size_t k = 0; k < f.busiest.size() && k < 5; ++k)
            busiest += (k ? ", " : "") + f.busiest[k].kind + " " + std::to_string(f.busiest[k].a) + "-" +
                       std::to_string(f.busiest[k].b) + " " + format_cost(f.busiest[k].load);
        std::fprintf(out, "loads      busiest links: %s\n", busiest.c_str());
    }
}

}  // namespace

void print_summary(std::FILE* out, const Summary& s) {
    const auto pct = [](int64_t a, int64_t b) { return 100.0 * share(a, b); };
    std::fprintf(out, "input      %d points (%d hubs, %d large), %d built links, %d candidates, %d demands\n",
                 s.points, s.hubs, s.large_points, s.built, s.candidates, s.demands);
    std::fprintf(out, "stage      %-11s %6s %-26s %14s %13s\n", "entry", "rows", "", "cost", "time   ");
    auto row = [&](const char* entry, int n, const std::string& what, const std::string& cost, double ms) {
        std::fprintf(out, "           %-11s %6d %-26s %14s %10.3f ms\n", entry, n, what.c_str(),
                     cost.c_str(), ms);
    };
    row("PreKruskal", s.components, "components (built links)", "", s.ms.prekruskal_ms);
    row("Kruskal", s.tree, "tree links", reading(s.tree_sum), s.ms.kruskal_ms);
    row(planning::stage_entry(s.looping), s.loops, "loop links", reading(s.loops_sum), s.ms.bouclage_ms);
    row("Dijkstra", s.routes, "route rows, on " + std::to_string(s.routed_links) + " links",
        reading(s.routed_sum), s.ms.dijkstra_ms);
    std::fprintf(out, "           %-11s %6s %-26s %14s %10.3f ms\n", "netplan", "",
                 "reading, bookkeeping, files", "", s.ms.netplan_ms);
    const CostSum to_build = to_build_sum(s);
    CostSum network = s.existing_sum;
    network.add(to_build);
    std::fprintf(out, "network    %d links (%d built, %d tree, %d loop); cost %s existing + %s to build = %s\n",
                 s.built + s.tree + s.loops, s.built, s.tree, s.loops, reading(s.existing_sum).c_str(),
                 reading(to_build).c_str(), reading(network).c_str());
    std::string largest;
    for (int n : s.parts.largest) largest += (largest.empty() ? "" : ", ") + std::to_string(n);
    std::fprintf(out, "parts      %d (largest: %s points)%s\n", s.parts.count, largest.c_str(),
                 s.parts.count > 1 ? "; no candidate link joins them" : "");
    if (const auto& k = s.lengths_km)
        std::fprintf(out, "lengths    built %.3f km, tree %.3f km, loops %.3f km, routes %.3f km\n",
                     k->built, k->tree, k->loops, k->routes);
    const Coverage& c = s.coverage;
    std::fprintf(out,
                 "on a loop  points %lld/%lld (%.1f%%), hubs %lld/%lld (%.1f%%), large %lld/%lld "
                 "(%.1f%%), taille %.1f%%\n",
                 static_cast<long long>(c.points_on_loop), static_cast<long long>(c.points),
                 pct(c.points_on_loop, c.points), static_cast<long long>(c.hubs_on_loop),
                 static_cast<long long>(c.hubs), pct(c.hubs_on_loop, c.hubs),
                 static_cast<long long>(c.large_on_loop), static_cast<long long>(c.large),
                 pct(c.large_on_loop, c.large), pct(c.taille_on_loop, c.taille));
    if (!s.subnetworks.empty()) {
        std::fprintf(out, "           stop targets hold per sub-network; of more than %d points:",
                     kSubnetworkListed);
        const size_t shown = std::min<size_t>(s.subnetworks.size(), 8);
        for (size_t k = 0; k < shown; ++k) {
            const Subnetwork& n = s.subnetworks[k];
            std::fprintf(out, " #%d %d/%d (%.1f%%)", n.number, n.on_loop, n.points, pct(n.on_loop, n.points));
        }
        if (shown < s.subnetworks.size())
            std::fprintf(out, " and %zu more (summary.json)", s.subnetworks.size() - shown);
        std::fprintf(out, "\n");
    }
    if (const auto& t = s.trenches) {
        std::string classes;
        for (const Trenches::ByClass& c : t->by_class) {
            CostSum cost;
            cost.add(c.cost);
            char part[160];
            std::snprintf(part, sizeof part, "%s%s %.3f km %s", classes.empty() ? "" : ", ", c.cls.c_str(), c.km,
                          reading(cost).c_str());
            classes += part;
        }
        CostSum dug, saved;
        dug.add(t->cost), saved.add(t->links_cost), saved.add(-t->cost);
        std::fprintf(out, "trenches   %d dug, %.3f km, cost %s (%s); links %.3f km along them, sharing %.2f, "
                          "%s saved; stubs %.3f km\n",
                     t->trenches, t->km, reading(dug).c_str(), classes.c_str(), t->links_km, t->sharing,
                     reading(saved).c_str(), t->stub_km);
        std::fprintf(out, "any 1 cut  points %lld/%lld (%.1f%%), hubs %lld/%lld (%.1f%%) stay joined to their main "
                          "loop whatever one trench is cut (%d trenches would part the trench graph)\n",
                     static_cast<long long>(t->points_secure), static_cast<long long>(t->points),
                     pct(t->points_secure, t->points), static_cast<long long>(t->hubs_secure),
                     static_cast<long long>(t->hubs), pct(t->hubs_secure, t->hubs), t->bridges);
    }
    if (s.tree_method) steiner::print_tree_line(out, *s.tree_method);
    planning::print_looping_line(out, s.looping);
    std::fprintf(out, "demands    %d routed, %d not routed (%d with no path, %d from a point to itself)\n",
                 s.routed.routed, s.routed.same_point + s.routed.no_path, s.routed.no_path,
                 s.routed.same_point);
    print_failures(out, s.failures);
}

}  // namespace netplan
