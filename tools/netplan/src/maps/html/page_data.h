// page_data.h -- the design as design.html reads it: one JSON object of compact columns.
#pragma once

#include "maps/cost_unit.h"
#include "base/tile_source.h"
#include "measures/measured_design.h"

#include <string>
#include <vector>

namespace netplan {

struct PageOptions {
    std::optional<TileSource> tiles;  // none: no background, no request
    CostUnit cost_unit;               // what the costs count
};

// {"title", "subtitle", "geographic", "scale", "tiles": null | {"url", "subdomains", "attribution"},
//  "points": {"id", "x", "y", "taille", "flags" (1 hub, 2 on a loop, 4 large), "part", "name"},
//  "style": the style table (style/style.h): {"crowding", "palette", "text", "points", "lines" by
//  layer name, "casing", "trench_shared", "load_extra", "weak": {"colours", "extra"}, "layers":
//  [{"name", "label", "one"}, ...] bottom first, trenches only with "trenches"}, colours as CSS
//  and lengths that shrink with crowding as [base, per k, floor],
//  "links": {"built" | "tree" | "loops": {"ends": [a0, b0, a1, b1, ...], "cost": [...], "load": [...],
//  "lines"}}, load being the volume routed over each link,
//  "trenches": null | {"xy": [x0, y0, x1, y1, ...] (each trench's two ends), "class", "classes",
//  "length_m", "cost", "links" (how many run along each), "link_ends": [a, b, ...] (their ends, each
//  trench's in turn)} along the roads, with coordinates,
//  "weak": {"stage": [0 for a point lost, 1 + built | tree | loops for a link cut], "item" (the
//  point's position or the link's place in its stage's list), "points", "hubs", "taille", "demands",
//  "volume" (what its loss cuts), "total_volume"}: failures.csv's rows, worst first,
//  "routes": [a0, b0, ...] (each link the routes use, once), "route_lines",
//  "demands": {"o", "d", "routed", "distance", "links"} (as demand_report.csv),
//  "unrouted": [demand positions], "unrouted_lines", "parts": {"count", "size"},
//  "summary": {..., "cost_unit": {"text", "made"} (see CostUnit), "lengths_km": null | {"built",
//  "tree", "loops", "routes"}, "looping": {"method", "stops", "line"} (see looping_text.h)},
//  "curve": [[cost, points share, taille share], ...]}
// Point references are positions in points.csv order; x, y are integers to divide by "scale": lon
// and lat in 1e-5 degrees, or without coordinates m.plane (as on the SVG map) (in hundredths of a link
// length, y upwards). Names are cut to 120 characters (with an ellipsis). Parts are the connected parts of the designed network, largest first.
// Each "lines" is {"item": [k, ...], "km": [...], "parts": [[[x0, y0, x1, y1, ...], ...], ...]}: the
// items of its list (link k of "ends", route pair k, unrouted demand k) not drawn straight from end
// to end, with their length in km along the line and their vertices from the first end to the
// second, in parts cut at ±180°; only with coordinates, empty when every line is straight.
// Every '<' in the text is written as \u003c, so the JSON can sit inside a <script> element.
std::string page_data(const MeasuredDesign& m, const PageOptions& o);

}  // namespace netplan
