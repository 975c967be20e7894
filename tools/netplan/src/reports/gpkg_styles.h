// gpkg_styles.h -- the QGIS styles of design.gpkg's layers, drawn as design.svg draws the design:
// built links thick and dark, tree links blue, loop links orange and dashed, routes a wide light
// green halo under them; hubs purple squares, points on a loop grey discs, points on no loop white
// discs ringed in red; demands that found no route red dotted lines.
#pragma once

#include <string>
#include <vector>

namespace netplan {

struct LayerStyle {
    std::string layer;     // the table it styles
    std::string qml, sld;  // QGIS's own style document, and the same in OGC SLD 1.0
};

// One per layer of design.gpkg: points, built, tree, loops, routes, unrouted_demands, and with
// `trenches` (a design along the roads) trenches.
std::vector<LayerStyle> design_styles(bool trenches = false);

}  // namespace netplan
