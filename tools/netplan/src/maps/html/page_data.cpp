#include "maps/html/page_data.h"

#include "inputs/antimeridian.h"
#include "inputs/link_lines.h"
#include "maps/folder_name.h"
#include "measures/layout.h"
#include "maps/looping_text.h"
#include "base/numbers.h"
#include "style/style.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace netplan {

using nlohmann::ordered_json;

namespace {

constexpr double kGeoScale = 1e5, kPlaneScale = 100;
constexpr size_t kPageNameChars = 120;  // enough to tell names apart and search them

struct Positions {
    const MeasuredDesign& m;
    int of(int id) const { return m.position(id); }
};

// The lines of one drawn list that are not straight from end to end on the map: those through
// their input line's vertices, and those across ±180° (cut there). The others take no room.
class Bends {
public:
    // Item k of the list runs along `path` (its points first and last); `bent`: not straight.
    void offer(int k, const LonLatPath& path, bool bent) {
        const bool crosses = crosses_antimeridian(path);
        if (!bent && !crosses) return;
        item_.push_back(k);
        km_.push_back(std::round(path_length_m(path)) / 1000.0);
        ordered_json parts = ordered_json::array();
        for (const LonLatPath& part : split_at_antimeridian(path)) {
            std::vector<int64_t> xy;
            xy.reserve(2 * part.size());
            for (size_t v = 0; v < part.size(); ++v)
                xy.push_back(std::llround(part.lon[v] * kGeoScale)), xy.push_back(std::llround(part.lat[v] * kGeoScale));
            parts.push_back(std::move(xy));
        }
        parts_.push_back(std::move(parts));
    }
    ordered_json json() const { return {{"item", item_}, {"km", km_}, {"parts", parts_}}; }

private:
    std::vector<int> item_;
    std::vector<double> km_;  // the length along the line, to the metre
    ordered_json parts_ = ordered_json::array();
};

// A link's line as the page draws it; straight (with its ends only) when nothing bends it.
struct PageLines {
    const Input& in;
    LinkPaths paths;
    explicit PageLines(const MeasuredDesign& m) : in(m.in), paths(m.in, m.at) {}
    void offer(Bends& b, int k, LinkSource s, int id_a, int id_b, double cost) const {
        if (!in.points.has_coordinates) return;
        b.offer(k, paths.path(s, id_a, id_b, cost), paths.line(s, id_a, id_b, cost) != nullptr);
    }
};

// `item`, if given, gets each row's place in the page's list (-1: a row left out).
ordered_json link_columns(const Links& l, LinkSource from, const Positions& pos, const PageLines& lines,
                          std::span<const double> link_load, std::vector<int>* item = nullptr) {
    if (item) item->assign(l.size(), -1);
    std::vector<int> ends;
    std::vector<double> cost, load;
    Bends bends;
    for (int i = 0; i < l.size(); ++i) {
        const int a = pos.of(l.a[i]), b = pos.of(l.b[i]);
        if (a < 0 || b < 0) continue;
        if (item) (*item)[i] = static_cast<int>(cost.size());
        lines.offer(bends, static_cast<int>(cost.size()), from, l.a[i], l.b[i], l.cost[i]);
        ends.push_back(a), ends.push_back(b), cost.push_back(l.cost[i]), load.push_back(link_load[i]);
    }
    return {{"ends", ends}, {"cost", cost}, {"load", load}, {"lines", bends.json()}};
}

ordered_json scaled(const Scaled& s) { return {s.base, s.per_k, s.floor}; }

ordered_json line_json(const LineStyle& l) {
    return {{"colour", l.colour.css()}, {"width", scaled(l.width)}, {"dash", l.dash}};
}

// The style table as the page's script reads it: colours as CSS, lengths as [base, per k, floor].
ordered_json style_json(const MapStyle& t, bool with_trenches) {
    const Palette& c = t.palette;
    const PointStyle& p = t.points;
    const TextStyle& x = t.text;
    ordered_json kinds = ordered_json::array(), layers = ordered_json::array();
    for (const MarkerKind& k : p.kinds) kinds.push_back({{"hub", k.hub}, {"on_loop", k.on_loop}, {"label", k.label}});
    auto add = [&](const LayerName& l) { layers.push_back({{"name", l.name}, {"label", l.label}, {"one", l.one}}); };
    if (with_trenches) add(t.of(Layer::trenches));
    for (const LayerName& l : t.layers) {
        add(l);
        if (l.layer == Layer::routes)
            for (const LayerName& u : t.page_layers) add(u);
    }
    ordered_json shared = ordered_json::array(), weak = ordered_json::array();
    for (const Colour& c : t.trench_shared) shared.push_back(c.css());
    for (const Colour& c : t.weak) weak.push_back(c.css());
    ordered_json lines = ordered_json::object();
    for (Layer l : {Layer::built, Layer::tree, Layer::loops, Layer::unrouted_demands, Layer::parts, Layer::trenches})
        lines[t.of(l).name] = line_json(t.line(l));
    Colour halo = c.paper;
    halo.alpha = x.halo_alpha;
    return {
        {"crowding", {{"spacing_px", t.crowding.spacing_px}, {"min_k", t.crowding.min_k}}},
        {"palette", {{"paper", c.paper.css()}, {"panel", c.panel.css()}, {"shadow", c.shadow.css()}, {"ink", c.ink.css()},
                     {"muted", c.muted.css()}, {"faint", c.faint.css()}, {"rule", c.rule.css()}, {"frame", c.frame.css()},
                     {"link", c.link.css()}, {"highlight", c.highlight.css()}}},
        {"text", {{"font", x.font}, {"label_px", x.label_px}, {"hub_label_extra_px", x.hub_label_extra_px},
                  {"hub_label", x.hub_label.css()}, {"halo_px", x.halo_px}, {"halo", halo.css()}}},
        {"points", {{"hub", p.hub.css()}, {"on_loop", p.on_loop.css()}, {"off_loop", p.off_loop.css()},
                    {"on_loop_ring", p.on_loop_ring.css()}, {"off_loop_ring", p.off_loop_ring.css()},
                    {"radius_min", scaled(p.radius_min)}, {"radius_max", scaled(p.radius_max)},
                    {"hub_half", scaled(p.hub_half)}, {"ring", scaled(p.ring)}, {"hub_ring", scaled(p.hub_ring)},
                    {"dot_radius", p.dot_radius}, {"dot_on_loop", p.dot_on_loop.css()},
                    {"dot_off_loop", p.dot_off_loop.css()}, {"kinds", kinds}}},
        {"lines", lines},
        {"casing", {{"colour", t.casing.css()}, {"extra", scaled(t.casing_extra)}}},
        {"trench_shared", shared},
        {"load_extra", scaled(t.load_extra)},
        {"weak", {{"colours", weak}, {"extra", scaled(t.weak_extra)}}},
        {"layers", layers},
    };
}

// Each trench dug, as a two-vertex line with its class, length, cost and the links along it.
ordered_json trench_columns(const MeasuredDesign& m, const Positions& pos) {
    if (!m.trenches || !m.roads || !m.in.points.has_coordinates) return nullptr;
    const RoadGraph& rg = m.roads->graph;
    const DugTrenches& t = *m.trenches;
    std::vector<int64_t> xy;
    std::vector<uint32_t> cls, links;
    std::vector<double> length_m, cost;
    std::vector<int> link_ends;
    xy.reserve(4 * t.dug.piece.size());
    for (size_t k = 0; k < t.dug.piece.size(); ++k) {
        const uint32_t e = t.dug.piece[k];
        for (uint32_t v : {rg.from[e], rg.to[e]})
            xy.push_back(std::llround(rg.lon[v] * kGeoScale)), xy.push_back(std::llround(rg.lat[v] * kGeoScale));
        cls.push_back(rg.cls[e]), length_m.push_back(std::round(rg.metres[e] * 10) / 10), cost.push_back(rg.cost[e]);
        links.push_back(t.dug.links[k]);
        for (const auto& [a, b] : t.links_in[k]) link_ends.push_back(pos.of(a)), link_ends.push_back(pos.of(b));
    }
    return {{"xy", xy}, {"class", cls}, {"classes", rg.classes}, {"length_m", length_m}, {"cost", cost},
            {"links", links}, {"link_ends", link_ends}};
}

// Every element whose single loss cuts anything, worst first (failures.csv's rows): "stage" 0 for a
// point lost (item: its position), else 1 + the link's stage (built, tree, loops; item: its place in
// that stage's list of the page). Along the roads a trench cut is one element: each of its links
// gets an entry of the row, with "trench" its place in the trenches list (-1 for a link cut alone);
// "count" is the number of elements.
ordered_json weak_columns(const MeasuredDesign& m, const std::vector<int> (&item)[3]) {
    const NetworkFailures& f = m.failures;
    const failures::NetworkColumns& c = f.columns;
    std::vector<int> stage, at, trench, points, hubs, demands;
    std::vector<int64_t> taille;
    std::vector<double> volume;
    int count = 0;
    const auto add = [&](int s, int i, int t, const failures::Impact& x) {
        stage.push_back(s), at.push_back(i), trench.push_back(t);
        points.push_back(x.points), hubs.push_back(x.hubs), taille.push_back(x.taille);
        demands.push_back(x.demands), volume.push_back(x.volume);
    };
    // The entry of network link e (by position), if the page draws it.
    const auto add_link = [&](int e, int t, const failures::Impact& x) {
        const int k = e < f.tree_start ? 0 : e < f.loops_start ? 1 : 2;
        const int row = e - (k == 0 ? 0 : k == 1 ? f.tree_start : f.loops_start);
        if (item[k][row] < 0) return false;
        add(1 + k, item[k][row], t, x);
        return true;
    };
    for (const failures::FailureRow& r : f.rows) {
        bool drawn = false;
        if (r.is_point) {
            add(0, r.at, -1, f.analysis.point_loss[r.at]), drawn = true;
        } else if (r.is_group) {
            const failures::Impact& x = f.analysis.group_cut[r.at];
            const bool alone = f.group_names[r.at].link >= 0;
            for (std::int64_t q = c.group_start[r.at]; q < c.group_start[r.at + 1]; ++q)
                drawn = add_link(c.group_links[q], alone ? -1 : r.at, x) || drawn;
        } else {
            drawn = add_link(r.at, -1, f.analysis.link_cut[r.at]);
        }
        count += drawn;
    }
    return {{"stage", stage}, {"item", at}, {"trench", trench}, {"points", points}, {"hubs", hubs},
            {"taille", taille}, {"demands", demands}, {"volume", volume}, {"count", count},
            {"total_volume", f.analysis.volume}};
}

ordered_json share(int64_t on, int64_t total) {
    return {{"on_loop", on}, {"total", total}, {"share", total ? double(on) / double(total) : 0.0}};
}

}  // namespace

std::string page_data(const MeasuredDesign& m, const PageOptions& o) {
    const Input& in = m.in;
    const Design& d = m.design;
    const std::vector<bool>& on_loop = m.on_loop;
    const std::vector<DemandPath>& paths = m.paths;
    const Summary& s = m.summary;
    const PlaneLayout& l = m.plane;
    const Points& p = in.points;
    const int n = p.size();
    const Positions pos{m};

    // Coordinates, or the same stress layout as the SVG map.
    std::vector<int64_t> x(n), y(n);
    if (p.has_coordinates) {
        for (int i = 0; i < n; ++i) x[i] = std::llround(p.lon[i] * kGeoScale), y[i] = std::llround(p.lat[i] * kGeoScale);
    } else {
        if (l.x.size() != static_cast<size_t>(n) || l.y.size() != static_cast<size_t>(n))
            throw std::logic_error("page_data: a plane layout of another network");
        for (int i = 0; i < n; ++i) x[i] = std::llround(l.x[i] * kPlaneScale), y[i] = -std::llround(l.y[i] * kPlaneScale);
    }
    const int large_size = s.options.large_size;
    std::vector<int> flags(n);
    for (int i = 0; i < n; ++i)
        flags[i] = (p.sup[i] == 1 ? 1 : 0) | (on_loop[i] ? 2 : 0) | (p.taille[i] >= large_size ? 4 : 0) |
                   (i >= m.sites() ? 8 : 0);  // 8: a junction of the tree, drawn as no point
    const std::vector<int>& part = m.parts.part;
    const std::vector<int>& sizes = m.parts.size;
    std::vector<std::string> names(n);
    for (int i = 0; i < n; ++i) names[i] = cut_name(p.name_of(i), kPageNameChars);

    // Each link the routes use, once; each demand routed or not (ends joined by the network).
    const PageLines lines(m);
    std::vector<int> routes;
    Bends route_lines, unrouted_lines;
    const Links& used = m.routed.links;
    for (int r = 0; r < used.size(); ++r) {
        const int a = pos.of(used.a[r]), b = pos.of(used.b[r]);
        lines.offer(route_lines, static_cast<int>(routes.size() / 2), LinkSource::network, used.a[r], used.b[r],
                    used.cost[r]);
        routes.push_back(a), routes.push_back(b);
    }
    std::vector<int> dem_o, dem_d, routed, hops, unrouted;
    std::vector<double> distance;
    for (int k = 0; k < in.demands.size(); ++k) {
        dem_o.push_back(pos.of(in.demands.origin[k])), dem_d.push_back(pos.of(in.demands.destination[k]));
        const DemandPath none;
        const DemandPath& path = static_cast<size_t>(k) < paths.size() ? paths[k] : none;
        routed.push_back(path.routed), distance.push_back(path.distance), hops.push_back(path.links);
        if (path.routed) continue;
        if (const int a = dem_o.back(), b = dem_d.back(); p.has_coordinates && a >= 0 && b >= 0) {
            LonLatPath straight;
            straight.add(p.lon[a], p.lat[a]), straight.add(p.lon[b], p.lat[b]);
            unrouted_lines.offer(static_cast<int>(unrouted.size()), straight, false);
        }
        unrouted.push_back(k);
    }

    const Coverage& c = s.coverage;
    const MapStyle& t = map_style();
    ordered_json curve = ordered_json::array();
    for (const CurvePoint& cp : s.coverage_curve)
        curve.push_back({cp.cost, cp.points_share, cp.taille_share});
    ordered_json lengths = nullptr;
    if (const auto& k = s.lengths_km)
        lengths = {{"built", k->built}, {"tree", k->tree}, {"loops", k->loops}, {"routes", k->routes}};
    ordered_json tiles = nullptr;
    if (o.tiles)
        tiles = {{"url", o.tiles->url}, {"subdomains", o.tiles->subdomains}, {"attribution", "Background tiles: " + o.tiles->host}};
    std::vector<int> item[3];
    ordered_json links = {
        {t.of(Layer::built).name, link_columns(in.built, LinkSource::built, pos, lines, m.failures.built_load(), &item[0])},
        {t.of(Layer::tree).name, link_columns(d.tree, LinkSource::candidates, pos, lines, m.failures.tree_load(), &item[1])},
        {t.of(Layer::loops).name, link_columns(d.loops, LinkSource::candidates, pos, lines, m.failures.loops_load(), &item[2])}};
    ordered_json trenches = trench_columns(m, pos);
    ordered_json j = {
        {"title", "netplan design: " + folder_name(s.input_dir)},
        {"subtitle", grouped(int64_t{s.points}) + " points, " + grouped(int64_t{in.demands.size()}) + " demands"},
        {"geographic", p.has_coordinates},
        {"scale", p.has_coordinates ? kGeoScale : kPlaneScale},
        {"tiles", tiles},
        {"points", {{"id", p.id}, {"x", x}, {"y", y}, {"taille", p.taille}, {"flags", flags}, {"part", part}, {"name", names}}},
        {"style", style_json(t, !trenches.is_null())},
        {"links", std::move(links)},
        {"trenches", std::move(trenches)},
        {"weak", weak_columns(m, item)},
        {"routes", routes},
        {"route_lines", route_lines.json()},
        {"demands", {{"o", dem_o}, {"d", dem_d}, {"routed", routed}, {"distance", distance}, {"links", hops}}},
        {"unrouted", unrouted},
        {"unrouted_lines", unrouted_lines.json()},
        {"parts", {{"count", sizes.size()}, {"size", sizes}}},
        {"summary",
         {{"points", s.points}, {"hubs", s.hubs}, {"built", s.built}, {"tree", s.tree}, {"loops", s.loops},
          {"routed_links", s.routed_links},
          {"cost", {{"existing", s.built_cost}, {"tree", s.tree_cost}, {"loops", s.loops_cost}, {"to_build", s.trenches ? s.trenches->to_build_sum.value() : s.tree_cost + s.loops_cost}}},
          {"on_loop", {{"points", share(c.points_on_loop, c.points)}, {"hubs", share(c.hubs_on_loop, c.hubs)},
                       {"large", share(c.large_on_loop, c.large)}, {"taille", share(c.taille_on_loop, c.taille)}}},
          {"demands", {{"routed", in.demands.size() - static_cast<int>(unrouted.size())}, {"not_routed", unrouted.size()}}},
          {"cost_unit", {{"text", o.cost_unit.text}, {"made", o.cost_unit.made}}},
          {"lengths_km", lengths},
          {"looping", {{"method", s.looping.method}, {"stops", stop_targets_text(s.table)},
                       {"line", looping_line_text(s.looping) +
                                    (s.tree_method ? "\ntrench tree " + steiner::tree_line_text(*s.tree_method) : "")}}}}},
        {"curve", curve},
    };
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size() + 64);
    for (char ch : text) {
        if (ch == '<') out += "\\u003c";
        else out += ch;
    }
    return out;
}

}  // namespace netplan
