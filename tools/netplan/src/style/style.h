// style.h -- how the design is drawn, in one table that design.svg, design.html and the styles
// design.gpkg carries all read: each layer's one name and its labels, and every colour, width,
// dash, marker size and font. Lengths are pixels of a sparse map (k = 1); on a crowded map those
// given as Scaled shrink with k (see Crowding), dashes with the width of their line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace netplan {

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    double alpha = 1;  // 0 to 1
    std::string hex() const;        // #rrggbb, the opacity aside (as SLD wants it)
    std::string short_hex() const;  // #rgb where that says the same, else hex()
    std::string css() const;        // short_hex(), or rgba(r,g,b,a) below full opacity
    Colour opaque() const { return {r, g, b, 1}; }
};

// A length that shrinks with crowding: max(floor, base + per_k * k).
struct Scaled {
    double base = 0, per_k = 0, floor = 0;
    double at(double k) const;
};

// k = clamp(spacing / spacing_px, min_k, 1), spacing the mean distance between points in pixels.
struct Crowding {
    double spacing_px, min_k;
    double k(double spacing) const;
};

struct LineStyle {
    Colour colour;
    Scaled width;
    std::vector<double> dash;  // on, off at k = 1, times k when the width shrinks; empty: solid
};

// The layers a planner sees, in the order the page draws them (bottom first).
enum class Layer { parts, routes, built, tree, loops, unrouted_demands, points, hubs, trenches, weak_spots };

struct LayerName {
    Layer layer;
    const char* name;   // the one name: GeoPackage table, network.geojson's "layer", the page's key
    const char* label;  // in legends and the page's layer switch: "new loop links"
    const char* one;    // one feature of it, in the page's legend and popups: "new loop link"
    const char* stage;  // network.geojson's older "stage" of its features, kept for its readers;
                        // nullptr: the layer has no features there
};

// The four kinds of point marker, by hub and on a loop, as legends name them.
struct MarkerKind {
    bool hub, on_loop;
    const char* label;  // "hub on no loop"
};

struct PointStyle {
    Colour hub, on_loop, off_loop, on_loop_ring, off_loop_ring;
    Scaled radius_min, radius_max;  // area by taille: min + (max - min) * sqrt(taille / largest)
    Scaled hub_half;                // half a hub square's side, at least; else the point's radius
    Scaled ring, hub_ring;          // outline widths
    double gis_size;                // in GIS every point is a disc this wide (hubs 2 * hub_half)
    // The page draws a point smaller than dot_radius as one pixel (off-loop ones lighter, so the
    // links show between).
    double dot_radius;
    Colour dot_on_loop, dot_off_loop;
    std::vector<MarkerKind> kinds;
};

struct TextStyle {
    std::string font;                   // CSS font-family list
    double label_px, crowded_label_px;  // point names; the smaller below crowded_k
    double crowded_k;
    double hub_label_extra_px;          // hubs' names are this much larger, and bold
    Colour point_label, hub_label;
    double halo_px;  // the paper-coloured outline under names
    double halo_alpha;
};

// The colours of everything that is not a layer: the page's panels, the SVG's legend, text.
struct Palette {
    Colour paper, panel, shadow, ink, muted, faint, rule, frame, link, highlight;
};

struct MapStyle {
    Crowding crowding;
    Palette palette;
    TextStyle text;
    PointStyle points;
    LineStyle built, tree, loops, unrouted_demands, parts;
    // Links the routes use: a casing this much wider than the link it runs under, so that the
    // link's colour and dashes stay visible down its middle. GIS, which draws routes as a layer of
    // their own, under links of any width, gives them a wide halo instead.
    Colour casing;
    Scaled casing_extra;
    LineStyle gis_routes;
    std::vector<LayerName> layers;  // every Layer once, in its order, but those of road_layers and page_layers
    // Layers of the page alone, drawn under the links (bottom first): the weak spots.
    std::vector<LayerName> page_layers;
    // Layers of a design along the roads only (--roads): the trenches dug.
    std::vector<LayerName> road_layers;
    LineStyle trenches;
    // The maps' trenches by how many links run along each: entry min(links, size) - 1 (the last
    // for that many or more); the first is trenches' own colour, as GIS draws them all.
    std::vector<Colour> trench_shared;
    // The page's links that demands route over: wider than their stage's line by load_extra times
    // their load over the busiest link's; a link with no load keeps its stage's width.
    Scaled load_extra;
    // Weak spots, the links and points whose single loss cuts anything: a band this much wider
    // than the link under it, a disc this much wider than the point, in the colour of its impact:
    // weak[k] for an impact in the k-th of weak.size() equal steps up to the largest.
    std::vector<Colour> weak;
    Scaled weak_extra;

    const LayerName& of(Layer l) const;
    const LineStyle& line(Layer l) const;  // built, tree, loops, unrouted_demands or parts
};

// The table every writer reads.
const MapStyle& map_style();

// Swaps the table for the life of the object (to see that every writer follows it); not for use
// while a writer runs on another thread.
class ScopedMapStyle {
public:
    explicit ScopedMapStyle(const MapStyle& s);
    ~ScopedMapStyle();
    ScopedMapStyle(const ScopedMapStyle&) = delete;
    ScopedMapStyle& operator=(const ScopedMapStyle&) = delete;

private:
    const MapStyle* before_;
};

}  // namespace netplan
