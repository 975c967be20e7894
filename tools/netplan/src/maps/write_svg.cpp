#include "maps/write_svg.h"

#include "inputs/antimeridian.h"
#include "inputs/link_lines.h"
#include "maps/cost_unit.h"
#include "maps/folder_name.h"
#include "maps/looping_text.h"
#include "maps/map_frame.h"
#include "maps/map_labels.h"
#include "base/numbers.h"
#include "style/style.h"
#include "maps/svg_doc.h"
#include "base/write_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <string>
#include <unordered_map>

namespace netplan {
namespace {

constexpr double kMapWidth = 900, kLegendWidth = 310, kMargin = 24, kTitle = 48, kScaleBand = 40;
constexpr size_t kPointLabelWishes = 400;  // the largest non-hub points offered a label
constexpr size_t kStandOffHubs = 12;       // the largest hubs, which may be named further out
constexpr double kLabelArea = 9000;        // square pixels of map per label, at most
// Stroke widths and marker sizes shrink with the room a point has (down to a third at about 4 px
// between points), so that a crowded map stays a map and not a blot; all of them from the style table.
struct Style {
    const MapStyle& t;
    double k;  // 1 on a sparse map
    double built, tree, loop, casing_extra, r_min, r_max, hub_min;
    std::string line_attr(const LineStyle& l) const {
        std::string s = fmt("stroke=\"%s\" stroke-width=\"%.2f\"", l.colour.short_hex().c_str(), l.width.at(k));
        if (l.colour.alpha < 1) s += fmt(" stroke-opacity=\"%g\"", l.colour.alpha);
        if (!l.dash.empty()) {
            s += " stroke-dasharray=\"";
            for (size_t i = 0; i < l.dash.size(); ++i) s += fmt(i ? " %.1f" : "%.1f", l.dash[i] * k);
            s += "\"";
        }
        return s;
    }
    std::string built_attr() const { return line_attr(t.built); }
    std::string tree_attr() const { return line_attr(t.tree); }
    std::string loop_attr() const { return line_attr(t.loops); }
    std::string casing_attr(double under) const {
        return fmt("stroke=\"%s\" stroke-width=\"%.2f\"", t.casing.short_hex().c_str(), under + casing_extra);
    }
    double radius(int taille, int max_taille) const {
        return r_min + (r_max - r_min) * std::sqrt(std::max(taille, 0) / double(std::max(max_taille, 1)));
    }
    double hub_half(double r) const { return std::max(hub_min, r); }
};

Style style_for(const MapFrame& f, int n) {
    const MapStyle& t = map_style();
    const double spacing = n > 0 ? std::sqrt(f.width * f.height / n) : 100;
    const double k = t.crowding.k(spacing);
    const PointStyle& p = t.points;
    return {t, k, t.built.width.at(k), t.tree.width.at(k), t.loops.width.at(k), t.casing_extra.at(k),
            p.radius_min.at(k), p.radius_max.at(k), p.hub_half.at(k)};
}

// A fill (and its opacity below 1) as SVG attributes.
std::string fill_attr(const Colour& c) {
    return "fill=\"" + c.short_hex() + "\"" + (c.alpha < 1 ? fmt(" fill-opacity=\"%g\"", c.alpha) : std::string());
}

// Below kCrowdedSpacing px between points on average, markers would lie on one another and their
// rings make a field of red whatever the share: the points (hubs aside) are then drawn as one disc
// per square cell of the map, holding about kPointsPerCell points, ringed in red by the share of
// them on no loop.
constexpr double kCrowdedSpacing = 5, kPointsPerCell = 16, kMinCell = 8, kMaxCell = 16;

// The cell's side in pixels, or 0 when the points are drawn one by one.
double cell_for(const MapFrame& f, int n) {
    const double spacing = n > 0 ? std::sqrt(f.width * f.height / n) : 100;
    if (spacing >= kCrowdedSpacing) return 0;
    return std::clamp(spacing * std::sqrt(kPointsPerCell), kMinCell, kMaxCell);
}

// A cell's disc: grey, and its ring red over `share` of its length, clockwise from the top (the
// rest of the ring is not drawn), as on a pie chart.
std::string cell_disc(double x, double y, double r, double share) {
    const double ring = 2 * M_PI * r;
    const std::string red = map_style().points.off_loop_ring.short_hex();
    std::string s = fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.2f\"", x, y, r);
    if (share >= 1) s += " stroke=\"" + red + "\"";
    else if (share > 0)
        s += fmt(" stroke=\"%s\" stroke-dasharray=\"%.2f %.2f\" stroke-dashoffset=\"%.2f\"", red.c_str(), share * ring, ring, ring / 4);
    return s + "/>";
}

enum class Stage { built, tree, loop };

// The vertices of the design's bent links, which the frame holds besides the points.
std::vector<std::pair<double, double>> bent_vertices(const MeasuredDesign& m) {
    const Input& in = m.in;
    const Design& d = m.design;
    std::vector<std::pair<double, double>> v;
    if (in.built_lines.empty() && in.candidate_lines.empty()) return v;
    const LinkPaths paths(in, m.at);
    auto add = [&](const Links& l, LinkSource from) {
        for (int i = 0; i < l.size(); ++i)
            if (const LinkLine* line = paths.line(from, l.a[i], l.b[i], l.cost[i]))
                for (size_t k = 0; k < line->lon.size(); ++k) v.emplace_back(line->lon[k], line->lat[k]);
    };
    add(in.built, LinkSource::built);
    add(d.tree, LinkSource::candidates);
    add(d.loops, LinkSource::candidates);
    return v;
}

// Everything the drawing steps share.
struct Map {
    const MeasuredDesign& md;
    const Input& in;
    const Design& d;
    const std::vector<bool>& on_loop;
    const Summary& s;
    const CostUnit& unit;
    MapFrame f;
    Style st;
    double cell;                             // > 0: the points are drawn by cells of this side
    const std::unordered_map<int, int>& at;  // point id -> input position
    int max_taille = 1;
    Obstacles obstacles;                     // markers and links, which labels keep clear of
    LinkPaths paths;                         // the links' lines

    Map(const MeasuredDesign& m, const CostUnit& unit_)
        : md(m), in(m.in), d(m.design), on_loop(m.on_loop), s(m.summary), unit(unit_),
          f(fit_frame(in.points, m.plane, kMapWidth, kMargin, kMaxAspect, bent_vertices(m))),
          st(style_for(f, in.points.size())), cell(cell_for(f, in.points.size())), at(m.at), paths(in, m.at) {
        for (int t : in.points.taille) max_taille = std::max(max_taille, t);
    }
    const Points& p() const { return in.points; }
};

void draw_title(SvgDoc& svg, const Map& m) {
    const LoopingOptions& o = m.s.options;
    std::string how = std::string("Looping scored by ") + (o.score_points ? "points" : "size (taille)") +
                      (o.per_cost ? " per unit of cost" : "") + (o.hubs_on_one_loop ? ", hubs start on one loop" : "");
    how += "; each sub-network stops when on a loop: " + stop_targets_text(m.s.table);
    svg.text(kMargin, 24, "netplan design: " + cut_name(folder_name(m.s.input_dir)),
             "font-size=\"18\" font-weight=\"bold\"");
    svg.text(kMargin, 42, how, "font-size=\"12\" " + fill_attr(m.st.t.palette.muted));
}

// Along the roads, each trench dug, under the links: a wide line in the colour of how many links
// run along it (the style table's trench_shared), the least shared first.
void draw_trenches(SvgDoc& svg, const Map& m) {
    const MeasuredDesign& md = m.md;
    if (!md.trenches || !md.roads || !m.f.geographic) return;
    const RoadGraph& rg = md.roads->graph;
    const Trenches& dug = md.trenches->dug;
    const std::vector<Colour>& shared = m.st.t.trench_shared;
    std::vector<SvgDoc> by(shared.size());
    for (size_t k = 0; k < dug.piece.size(); ++k) {
        const uint32_t e = dug.piece[k], u = rg.from[e], v = rg.to[e];
        if (std::fabs(rg.lon[u] - rg.lon[v]) > 180.0) continue;  // across ±180°: no straight line on the map
        by[std::clamp<size_t>(dug.links[k], 1, shared.size()) - 1].line(m.f.x_of(rg.lon[u]), m.f.y_of(rg.lat[u]),
                                                                        m.f.x_of(rg.lon[v]), m.f.y_of(rg.lat[v]));
    }
    svg.add("<g stroke-linecap=\"round\" fill=\"none\">");
    for (size_t c = 0; c < shared.size(); ++c) {
        // The group's opacity, not its strokes': where pieces meet, their caps do not darken.
        LineStyle l = m.st.t.trenches;
        l.colour = shared[c].opaque();
        svg.add("<g " + m.st.line_attr(l) + (shared[c].alpha < 1 ? fmt(" opacity=\"%g\"", shared[c].alpha) : "") + ">");
        svg.append(by[c]);
        svg.add("</g>");
    }
    svg.add("</g>");
}

// Routes first, as a casing a little wider than the stage stroke drawn over it, so that the stage's
// colour and dashes stay visible down the middle of a routed link.
void draw_links(SvgDoc& svg, Map& m) {
    auto pair_key = [](int a, int b) { return (static_cast<int64_t>(std::min(a, b)) << 32) ^ static_cast<uint32_t>(std::max(a, b)); };
    std::unordered_map<int64_t, Stage> stage_of;
    for (int i = 0; i < m.in.built.size(); ++i) stage_of[pair_key(m.in.built.a[i], m.in.built.b[i])] = Stage::built;
    for (int i = 0; i < m.d.tree.size(); ++i) stage_of.emplace(pair_key(m.d.tree.a[i], m.d.tree.b[i]), Stage::tree);
    for (int i = 0; i < m.d.loops.size(); ++i) stage_of.emplace(pair_key(m.d.loops.a[i], m.d.loops.b[i]), Stage::loop);

    // A link's line: straight between its points, or through its input line's vertices, in parts
    // where it crosses ±180° (each part runs to the map's side there). `keep` adds it to the obstacles.
    auto segment = [&](SvgDoc& g, LinkSource from, int a, int b, double cost, bool keep) {
        auto x = m.at.find(a), y = m.at.find(b);
        if (x == m.at.end() || y == m.at.end()) return;
        const int i = x->second, j = y->second;
        const Points& p = m.p();
        const bool straight = !m.f.geographic || (!m.paths.line(from, a, b, cost) &&
                                                  std::fabs(p.lon[i] - p.lon[j]) <= 180.0);
        if (straight) {
            g.line(m.f.x[i], m.f.y[i], m.f.x[j], m.f.y[j]);
            if (keep) m.obstacles.add_segment(m.f.x[i], m.f.y[i], m.f.x[j], m.f.y[j]);
            return;
        }
        for (const LonLatPath& part : split_at_antimeridian(m.paths.path(from, a, b, cost))) {
            std::vector<double> px(part.size()), py(part.size());
            for (size_t v = 0; v < part.size(); ++v) px[v] = m.f.x_of(part.lon[v]), py[v] = m.f.y_of(part.lat[v]);
            g.polyline(px, py);
            for (size_t v = 1; keep && v < part.size(); ++v) m.obstacles.add_segment(px[v - 1], py[v - 1], px[v], py[v]);
        }
    };
    SvgDoc casing[3];
    const Links& routed = m.md.routed.links;
    for (int r = 0; r < routed.size(); ++r) {
        const int a = routed.a[r], b = routed.b[r];
        auto st = stage_of.find(pair_key(a, b));
        segment(casing[st == stage_of.end() ? 1 : static_cast<int>(st->second)], LinkSource::network, a, b,
                routed.cost[r], false);
    }
    const double under[3] = {m.st.built, m.st.tree, m.st.loop};
    svg.add("<g stroke-linecap=\"round\" fill=\"none\">");
    for (int k = 0; k < 3; ++k) {
        svg.add("<g " + m.st.casing_attr(under[k]) + ">");
        svg.append(casing[k]);
        svg.add("</g>");
    }
    auto group = [&](const Links& l, LinkSource from, const std::string& attr) {
        svg.add("<g " + attr + ">");
        for (int i = 0; i < l.size(); ++i) segment(svg, from, l.a[i], l.b[i], l.cost[i], true);
        svg.add("</g>");
    };
    group(m.d.tree, LinkSource::candidates, m.st.tree_attr());
    group(m.in.built, LinkSource::built, m.st.built_attr());
    group(m.d.loops, LinkSource::candidates, m.st.loop_attr());
    svg.add("</g>");
}

// On a crowded map, one disc per cell of the points (hubs aside) in it, at their centroid, coloured
// by the share of them on no loop; cells in the order of their rows, then columns.
void draw_point_cells(SvgDoc& svg, Map& m) {
    const Points& p = m.p();
    struct Cell {
        int all = 0, off = 0;
        double x = 0, y = 0;
    };
    std::map<std::pair<int64_t, int64_t>, Cell> cells;
    for (int i = 0; i < m.md.sites(); ++i) {  // the tree's junctions after the sites are no point
        if (p.sup[i] == 1) continue;
        Cell& c = cells[{static_cast<int64_t>(std::floor(m.f.y[i] / m.cell)), static_cast<int64_t>(std::floor(m.f.x[i] / m.cell))}];
        ++c.all, c.off += m.on_loop[i] ? 0 : 1, c.x += m.f.x[i], c.y += m.f.y[i];
    }
    const double r = 0.36 * m.cell;
    svg.add(fmt("<g %s stroke-width=\"%.2f\">", fill_attr(m.st.t.points.on_loop).c_str(), 0.22 * m.cell));
    for (const auto& [key, c] : cells) {
        const double x = c.x / c.all, y = c.y / c.all;
        svg.add(cell_disc(x, y, r, double(c.off) / c.all));
        m.obstacles.add_box({x - r, y - r, x + r, y + r}, true);
    }
    svg.add("</g>");
}

// Points with an area by taille, the largest first so that small ones stay visible on top; points
// on no loop white with a red ring (by cells on a crowded map); hubs as squares over everything.
void draw_points(SvgDoc& svg, Map& m) {
    const Points& p = m.p();
    std::vector<int> order(m.md.sites());  // the sites: the tree's junctions are no point
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return p.taille[a] > p.taille[b]; });
    if (m.cell > 0) {
        draw_point_cells(svg, m);
    } else {
        const PointStyle& ps = m.st.t.points;
        const std::string on = fill_attr(ps.on_loop) + " stroke=\"" + ps.on_loop_ring.short_hex() + "\"";
        const std::string off = fill_attr(ps.off_loop) + " stroke=\"" + ps.off_loop_ring.short_hex() + "\"";
        svg.add(fmt("<g stroke-width=\"%.2f\">", ps.ring.at(m.st.k)));
        for (int i : order) {
            if (p.sup[i] == 1) continue;
            const double r = m.st.radius(p.taille[i], m.max_taille);
            svg.add(fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.2f\" %s/>", m.f.x[i], m.f.y[i], r,
                        (m.on_loop[i] ? on : off).c_str()));
            m.obstacles.add_box({m.f.x[i] - r, m.f.y[i] - r, m.f.x[i] + r, m.f.y[i] + r}, true);
        }
        svg.add("</g>");
    }
    const PointStyle& ps = m.st.t.points;
    svg.add(fmt("<g %s stroke-width=\"%.2f\">", fill_attr(ps.hub).c_str(), ps.hub_ring.at(m.st.k)));
    for (int i : order) {
        if (p.sup[i] != 1) continue;
        const double h = m.st.hub_half(m.st.radius(p.taille[i], m.max_taille));
        svg.add(fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" stroke=\"%s\"/>", m.f.x[i] - h,
                    m.f.y[i] - h, 2 * h, 2 * h, (m.on_loop[i] ? ps.on_loop_ring : ps.off_loop_ring).short_hex().c_str()));
        m.obstacles.add_box({m.f.x[i] - h, m.f.y[i] - h, m.f.x[i] + h, m.f.y[i] + h});
    }
    svg.add("</g>");
}

// Hubs first, then the largest points, each labelled only where its name fits clear of markers,
// links and the labels already placed (the largest hubs may stand off, see place_labels), one label
// at most to every kLabelArea of map. Names are cut to 40 characters; without a name a hub shows
// its id, and so does a point when points.csv has no names at all.
void draw_labels(SvgDoc& svg, Map& m) {
    const Points& p = m.p();
    std::vector<int> order(m.md.sites());  // the sites: the tree's junctions are no point
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool ha = p.sup[a] == 1, hb = p.sup[b] == 1;
        if (ha != hb) return ha;
        return p.taille[a] != p.taille[b] ? p.taille[a] > p.taille[b] : p.id[a] < p.id[b];
    });
    const TextStyle& ts = m.st.t.text;
    const double font = m.st.k < ts.crowded_k ? ts.crowded_label_px : ts.label_px;
    std::vector<LabelWish> wishes;
    std::vector<bool> hub;
    size_t others = 0, hubs = 0;
    for (int i : order) {
        const bool is_hub = p.sup[i] == 1;
        if (!is_hub && others++ >= kPointLabelWishes) break;
        std::string text = cut_name(p.name_of(i));
        if (text.empty() && (is_hub || p.name.empty())) text = std::to_string(p.id[i]);
        if (text.empty()) continue;
        const double r = m.st.radius(p.taille[i], m.max_taille);
        wishes.push_back({m.f.x[i], m.f.y[i], is_hub ? m.st.hub_half(r) : r, text, is_hub ? font + ts.hub_label_extra_px : font,
                          is_hub && hubs++ < kStandOffHubs});
        hub.push_back(is_hub);
    }
    const Box bounds{2, 2, kMapWidth - 2, m.f.height - 2};
    svg.add(fmt("<g stroke=\"%s\" stroke-width=\"%g\" stroke-opacity=\"%g\" paint-order=\"stroke\">",
                m.st.t.palette.paper.short_hex().c_str(), ts.halo_px, ts.halo_alpha));
    const size_t most = static_cast<size_t>(kMapWidth * m.f.height / kLabelArea);
    const std::vector<PlacedLabel> placed = place_labels(wishes, m.obstacles, bounds, most);
    svg.add("<g stroke=\"" + ts.hub_label.short_hex() + "\" stroke-width=\"0.8\">");
    for (const PlacedLabel& pl : placed) {
        if (!pl.leader) continue;
        // From the marker's edge to the nearest point of the text's box.
        const LabelWish& w = wishes[pl.wish];
        const double tx = std::clamp(w.x, pl.box.x0, pl.box.x1), ty = std::clamp(w.y, pl.box.y0, pl.box.y1);
        const double len = std::hypot(tx - w.x, ty - w.y);
        if (len > w.r) svg.line(w.x + (tx - w.x) * w.r / len, w.y + (ty - w.y) * w.r / len, tx, ty);
    }
    svg.add("</g>");
    for (const PlacedLabel& pl : placed) {
        const LabelWish& w = wishes[pl.wish];
        svg.text(pl.x, pl.y, w.text,
                 fmt("text-anchor=\"%s\" font-size=\"%.1f\" fill=\"%s\"%s", pl.anchor, w.font_size,
                     (hub[pl.wish] ? ts.hub_label : ts.point_label).short_hex().c_str(),
                     hub[pl.wish] ? " font-weight=\"bold\"" : ""));
    }
    svg.add("</g>");
}

// 1, 2 or 5 times a power of ten, at most `target`.
double round_length(double target) {
    const double p = std::pow(10.0, std::floor(std::log10(target)));
    for (double k : {5.0, 2.0, 1.0})
        if (k * p <= target) return k * p;
    return p;
}

void draw_scale(SvgDoc& svg, const Map& m, double base) {
    if (!m.f.geographic) {
        svg.text(kMargin, base, "No coordinates in points.csv: points placed by a stress layout of the network "
                                "(lengths not to scale).", "font-size=\"12\" " + fill_attr(m.st.t.palette.muted));
        return;
    }
    if (!(m.f.km_per_px > 0) || !std::isfinite(m.f.km_per_px)) return;
    const double km = round_length(m.f.km_per_px * kMapWidth / 5), len = km / m.f.km_per_px;
    const std::string dark = m.st.t.built.colour.short_hex(), light = m.st.t.palette.panel.short_hex();
    svg.add(fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"6\" fill=\"%s\"/>", kMargin, base - 6, len, dark.c_str()));
    svg.add(fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"6\" fill=\"%s\" stroke=\"%s\"/>",
                kMargin + len / 2, base - 6, len / 2, light.c_str(), dark.c_str()));
    svg.text(kMargin, base - 10, "0", "font-size=\"12\"");
    svg.text(kMargin + len, base - 10, length_text(km), "font-size=\"12\" text-anchor=\"middle\"");
    const double lat = std::fabs(m.f.centre_lat);
    svg.text(kMargin + len + 40, base, "scale true at " + grouped(lat, 1) + "\xC2\xB0 " + (m.f.centre_lat < 0 ? "S" : "N") +
                                           ", the map's centre", "font-size=\"12\" " + fill_attr(m.st.t.palette.muted));
}

// The legend's items, then a box sized to them behind.
double draw_legend(SvgDoc& svg, const Map& m, double top) {
    const Summary& s = m.s;
    const double lx = kMapWidth + 12;
    double y = top + 20;
    SvgDoc items;
    auto heading = [&](const std::string& t) {
        y += 8;
        items.text(lx, y, t, "font-weight=\"bold\"");
        y += 20;
    };
    auto row = [&](const std::string& t) {
        items.text(lx, y, t);
        y += 18;
    };
    auto link_item = [&](const std::string& attr, const std::string& t, double casing_under = -1) {
        if (casing_under >= 0) items.line(lx + 4, y - 4, lx + 40, y - 4, m.st.casing_attr(casing_under));
        items.line(lx + 4, y - 4, lx + 40, y - 4, attr);
        items.text(lx + 50, y, t);
        y += 22;
    };
    const MapStyle& t = m.st.t;
    const PointStyle& ps = t.points;
    auto label = [&](Layer l, int64_t n, const std::string& more = "") {
        return std::string(t.of(l).label) + more + " (" + grouped(n) + ")";
    };
    heading("Links");
    link_item(m.st.built_attr(), label(Layer::built, s.built, ", built = 1"));
    link_item(m.st.tree_attr(), label(Layer::tree, s.tree));
    link_item(m.st.loop_attr(), label(Layer::loops, s.loops));
    link_item(m.st.tree_attr(), label(Layer::routes, s.routed_links), m.st.tree);
    if (m.md.trenches && m.md.roads && m.f.geographic) {
        const std::vector<Colour>& shared = t.trench_shared;
        for (size_t c = 0; c < shared.size(); ++c) {
            LineStyle l = t.trenches;
            l.colour = shared[c];
            const std::string along = c + 1 == shared.size() && c > 0 ? grouped(int64_t(c + 1)) + " or more links along"
                                                                      : grouped(int64_t(c + 1)) + (c ? " links along" : " link along");
            link_item(m.st.line_attr(l), c ? along : std::string(t.of(Layer::trenches).label) + " (" +
                                                         grouped(int64_t(m.md.trenches->dug.piece.size())) + "), " + along);
        }
    }
    heading(m.cell > 0 ? "Points, by cells of " + grouped(m.cell, 0) + " px" : "Points (area by size, taille)");
    // The legend's markers are those of a sparse map.
    const double half = ps.hub_half.at(1);
    auto hub_item = [&](const Colour& ring, const std::string& text) {
        items.add(fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%g\" height=\"%g\" %s stroke=\"%s\" stroke-width=\"%g\"/>",
                      lx + 22 - half, y - 5 - half, 2 * half, 2 * half, fill_attr(ps.hub).c_str(), ring.short_hex().c_str(),
                      ps.hub_ring.at(1)));
        items.text(lx + 50, y, text);
        y += 22;
    };
    hub_item(ps.on_loop_ring, label(Layer::hubs, s.hubs, ", sup = 1"));
    if (m.cell > 0) {
        hub_item(ps.off_loop_ring, ps.kinds[1].label);
        y += 22;
        items.text(lx, y, "the other points: a disc per cell, its ring");
        y += 18;
        items.text(lx, y, "red by the share on no loop:");
        y += 20;
        const double shares[] = {0.0, 0.25, 0.5, 1.0};
        items.add("<g " + fill_attr(ps.on_loop) + " stroke-width=\"3\">");
        for (int k = 0; k < 4; ++k) items.add(cell_disc(lx + 22 + 66 * k, y - 5, 5, shares[k]));
        items.add("</g>");
        for (int k = 0; k < 4; ++k) items.text(lx + 31 + 66 * k, y, grouped(100 * shares[k], 0) + " %");
        y += 26;
    } else {
        items.add(fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%g\" %s/>", lx + 22, y - 5, half, fill_attr(ps.on_loop).c_str()));
        items.text(lx + 50, y, "on a loop");
        y += 22;
        items.add(fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%g\" %s stroke=\"%s\" stroke-width=\"%g\"/>", lx + 22,
                      y - 5, half, fill_attr(ps.off_loop).c_str(), ps.off_loop_ring.short_hex().c_str(), ps.ring.at(1)));
        items.text(lx + 50, y, "on no loop (a red ring on hubs)");
        y += 24;
        for (double f : {1.0, 0.25, 0.01}) {
            const int t = static_cast<int>(m.max_taille * f);
            const double r = m.st.radius(t, m.max_taille);
            items.add(fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.2f\" fill=\"none\" stroke=\"%s\"/>", lx + 22, y - 4, r,
                          ps.on_loop.short_hex().c_str()));
            items.text(lx + 50, y, "taille " + grouped(int64_t{t}));
            y += std::max(20.0, 2 * r + 6);
        }
    }
    const Coverage& c = s.coverage;
    auto share = [](int64_t a, int64_t b) { return b ? double(a) / double(b) : 0.0; };
    heading("On a loop");
    row("points: " + grouped(c.points_on_loop) + " of " + grouped(c.points) + " (" +
        percent_text(share(c.points_on_loop, c.points)) + ")");
    row("hubs: " + grouped(c.hubs_on_loop) + " of " + grouped(c.hubs) + " (" + percent_text(share(c.hubs_on_loop, c.hubs)) + ")");
    row("large points: " + grouped(c.large_on_loop) + " of " + grouped(c.large) + " (" +
        percent_text(share(c.large_on_loop, c.large)) + ")");
    row("taille: " + percent_text(share(c.taille_on_loop, c.taille)) + " of " + grouped(c.taille));
    heading("Demands");
    row(grouped(int64_t{s.routed.routed}) + " routed, " + grouped(int64_t{s.routed.no_path + s.routed.same_point}) +
        " not routed");
    heading("Cost (" + m.unit.text + ")");
    row((m.unit.made && s.built > 0 ? "existing (input's units): " : "existing: ") + cost_text(s.built_cost));
    row("new tree: " + cost_text(s.tree_cost));
    row("new loops: " + cost_text(s.loops_cost));
    row("to build: " + cost_text(s.trenches ? s.trenches->to_build_sum.value() : s.tree_cost + s.loops_cost));
    svg.add(fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\" stroke=\"%s\"/>", lx - 6,
                top + 6, kLegendWidth - 18, y - top, t.palette.panel.short_hex().c_str(), t.palette.frame.short_hex().c_str()));
    svg.append(items);
    return y + 12;
}

}  // namespace

void write_svg(const std::filesystem::path& file, const MeasuredDesign& md, const CostUnit& unit) {
    Map m(md, unit);
    // The legend first (it reads nothing the map's drawing finds): its end gives the height, and the
    // map then streams to the file.
    SvgDoc legend;
    const double legend_end = draw_legend(legend, m, kTitle);
    const double width = kMapWidth + kLegendWidth;
    const double height = std::ceil(std::max(kTitle + m.f.height + kScaleBand, legend_end));

    OutStream out(file);
    SvgDoc svg(out);
    svg.add(fmt("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
                "font-family=\"%s\" font-size=\"13\">",
                width, height, width, height, m.st.t.text.font.c_str()));
    svg.add(fmt("<rect width=\"%.0f\" height=\"%.0f\" fill=\"%s\"/>", width, height, m.st.t.palette.paper.short_hex().c_str()));
    draw_title(svg, m);
    svg.add(fmt("<g transform=\"translate(0 %.0f)\">", kTitle));
    draw_trenches(svg, m);
    draw_links(svg, m);
    draw_points(svg, m);
    draw_labels(svg, m);
    svg.add("</g>");
    draw_scale(svg, m, kTitle + m.f.height + kScaleBand - 12);
    svg.append(legend);
    svg.add("</svg>");
    out.close();
}

}  // namespace netplan
