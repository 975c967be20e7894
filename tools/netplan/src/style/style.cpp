#include "style/style.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace netplan {

std::string Colour::hex() const {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", r, g, b);
    return s;
}

std::string Colour::short_hex() const {
    if (r % 17 || g % 17 || b % 17) return hex();
    char s[5];
    std::snprintf(s, sizeof s, "#%x%x%x", r / 17, g / 17, b / 17);
    return s;
}

std::string Colour::css() const {
    if (alpha >= 1) return short_hex();
    char s[40];
    std::snprintf(s, sizeof s, "rgba(%d,%d,%d,%g)", r, g, b, alpha);
    return s;
}

double Scaled::at(double k) const { return std::max(floor, base + per_k * k); }

double Crowding::k(double spacing) const { return std::clamp(spacing / spacing_px, min_k, 1.0); }

namespace {

constexpr Colour kWhite{255, 255, 255}, kInk{51, 51, 51}, kDark{34, 34, 34}, kRed{215, 25, 28};
constexpr Colour kHub{123, 50, 148}, kPaper{251, 251, 248};
constexpr double kThinnest = 0.6;  // no link is drawn thinner, however crowded the map

MapStyle make_style() {
    MapStyle s;
    s.crowding = {14, 0.33};
    s.palette = {kPaper, kWhite, {0, 0, 0, 0.35}, kInk, {85, 85, 85}, {119, 119, 119}, {153, 153, 153}, {187, 187, 187},
                 {11, 83, 148}, {232, 240, 250}};
    s.text = {"DejaVu Sans, Arial, sans-serif", 10.5, 9.5, 0.6, 0.5, kInk, {74, 26, 92}, 2.5, 0.85};
    PointStyle& p = s.points;
    p.hub = kHub;
    p.on_loop = {77, 77, 77, 0.8};
    p.off_loop = kWhite;
    p.on_loop_ring = kWhite;
    p.off_loop_ring = kRed;
    p.radius_min = {0.9, 1.1};
    p.radius_max = {3, 8};
    p.hub_half = {2.5, 3.5};
    p.ring = {0.4, 0.7};
    p.hub_ring = {0.8, 1.2};
    p.gis_size = 9;
    p.dot_radius = 1.5;
    p.dot_on_loop = kInk;
    p.dot_off_loop = {kRed.r, kRed.g, kRed.b, 0.55};
    p.kinds = {{true, true, "hub on a loop"}, {true, false, "hub on no loop"},
               {false, true, "point on a loop"}, {false, false, "point on no loop"}};
    s.built = {kDark, {0, 3.2, kThinnest}, {}};
    s.tree = {{44, 123, 182}, {0, 1.7, kThinnest}, {}};
    s.loops = {{230, 97, 1}, {0, 2.3, kThinnest}, {7, 4}};
    s.unrouted_demands = {kRed, {0, 1.6, kThinnest}, {3, 4}};
    s.parts = {{106, 81, 163}, {1.2, 0}, {6, 4}};
    s.casing = {90, 174, 97};
    s.casing_extra = {0, 1.8, 1.4};
    s.gis_routes = {{184, 225, 134, 0.8}, {9, 0}, {}};
    s.layers = {
        {Layer::parts, "parts", "separate parts", "a separate part of the network", nullptr},
        {Layer::routes, "routes", "links used by routes", "link used by routes", "route"},
        {Layer::built, "built", "existing links", "existing link", "built"},
        {Layer::tree, "tree", "new tree links", "new tree link", "tree"},
        {Layer::loops, "loops", "new loop links", "new loop link", "loop"},
        {Layer::unrouted_demands, "unrouted_demands", "unrouted demands", "unrouted demand", nullptr},
        {Layer::points, "points", "points", "point", "point"},
        {Layer::hubs, "hubs", "hubs", "hub", nullptr},
    };
    s.page_layers = {{Layer::weak_spots, "weak_spots", "weak spots", "weak spot", nullptr}};
    s.road_layers = {{Layer::trenches, "trenches", "trenches dug", "trench", "trench"}};
    s.trenches = {{120, 94, 60, 0.55}, {1.5, 4.5, 3}, {}};
    s.trench_shared = {s.trenches.colour, {140, 81, 10, 0.7}, {84, 48, 5, 0.85}};
    s.load_extra = {0, 5, 2};
    s.weak = {{254, 217, 118}, {254, 178, 76}, {253, 141, 60}, {240, 59, 32}, {189, 0, 38}};
    s.weak_extra = {2, 4, 3};
    return s;
}

const MapStyle& table() {
    static const MapStyle s = make_style();
    return s;
}

const MapStyle* current = nullptr;

}  // namespace

const LayerName& MapStyle::of(Layer l) const {
    for (const LayerName& n : layers)
        if (n.layer == l) return n;
    for (const LayerName& n : road_layers)
        if (n.layer == l) return n;
    for (const LayerName& n : page_layers)
        if (n.layer == l) return n;
    throw std::logic_error("a layer without its name in the style table");
}

const LineStyle& MapStyle::line(Layer l) const {
    switch (l) {
        case Layer::built: return built;
        case Layer::tree: return tree;
        case Layer::loops: return loops;
        case Layer::unrouted_demands: return unrouted_demands;
        case Layer::parts: return parts;
        case Layer::trenches: return trenches;
        default: throw std::logic_error("a layer drawn without a line style");
    }
}

const MapStyle& map_style() { return current ? *current : table(); }

ScopedMapStyle::ScopedMapStyle(const MapStyle& s) : before_(current) { current = &s; }
ScopedMapStyle::~ScopedMapStyle() { current = before_; }

}  // namespace netplan
