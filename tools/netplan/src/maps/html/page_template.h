// page_template.h -- design.html before its data: the page's template with Leaflet and the page's
// own script and style inlined at build time (cmake/embed_page.cmake).
#pragma once

#include <cstddef>

namespace netplan {

// UTF-8 text holding the marker kPageDataMarker exactly once, where the design's data goes.
extern const unsigned char kPageTemplate[];
extern const std::size_t kPageTemplateSize;
inline constexpr const char* kPageDataMarker = "@NETPLAN_DATA@";

}  // namespace netplan
