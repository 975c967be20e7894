// map_frame.h -- where each point goes on a map of a given width: projected coordinates, or the
// stress layout of the network when points.csv has none.
#pragma once

#include "inputs/network.h"
#include "measures/layout.h"

#include <utility>
#include <vector>

namespace netplan {

struct MapFrame {
    std::vector<double> x, y;   // per point (input order), in pixels from the frame's top left
    double width = 0, height = 0;
    bool geographic = false;    // x, y come from lon, lat
    double km_per_px = 0;       // at the frame's centre (geographic only)
    double centre_lat = 0;      // the latitude where the scale holds
    // Where a place (lon, lat in degrees) goes, as the points do (geographic only).
    double x_of(double lon) const { return x_off + (lon * lon_k - x_min) * scale; }
    double y_of(double lat) const { return y_off + (-lat - y_min) * scale; }
    double lon_k = 1, x_min = 0, y_min = 0, x_off = 0, y_off = 0, scale = 1;  // x_of and y_of's terms
};

constexpr double kMaxAspect = 1.4;  // a map at most this many times as high as wide

// Geographic: an equirectangular projection about the latitude midway between the northernmost and
// southernmost points, where a pixel is as long east-west as north-south; that is where the scale
// bar is true. The frame keeps the aspect of the data, at most `max_aspect` times as high as wide.
// Without coordinates: `plane`, the measured design's network_layout. A margin of `margin` pixels is kept on every
// side.
// `also`: more places (lon, lat) the frame holds, the vertices of bent links (geographic only).
MapFrame fit_frame(const Points& p, const PlaneLayout& plane, double width, double margin,
                   double max_aspect = kMaxAspect, const std::vector<std::pair<double, double>>& also = {});

}  // namespace netplan
