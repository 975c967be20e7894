// write_html.h -- design.html: the design on an interactive map that works offline.
#pragma once

#include "maps/html/page_data.h"

#include <filesystem>
#include <string>

namespace netplan {

// One self-contained page (Leaflet, the page's script and the design's data inlined; see page.js):
// layers with a switch each, details on hover and click, search, a summary panel with the loop
// coverage chart, legend and scale. The page makes no request unless o.tiles names a tile server;
// its security policy then lets images come from that server's origins alone.
std::string html_page(const MeasuredDesign& m, const PageOptions& o);
void write_html(const std::filesystem::path& file, const MeasuredDesign& m, const PageOptions& o);

}  // namespace netplan
