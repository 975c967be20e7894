#include "maps/html/write_html.h"

#include "maps/html/page_template.h"
#include "reports/write_file.h"

#include <stdexcept>
#include <string_view>

namespace netplan {
namespace {

constexpr std::string_view kTileSourceMarker = "@TILE_SOURCE@";

// The origins the page's security policy lets images come from besides data: URLs, each made
// from the parsed scheme, host and port, never from the template's text.
std::string tile_origins(const std::optional<TileSource>& tiles) {
    std::string out;
    if (tiles)
        for (const std::string& o : tiles->origins()) out += (out.empty() ? "" : " ") + o;
    return out;
}

}  // namespace

std::string html_page(const MeasuredDesign& m, const PageOptions& o) {
    std::string page(reinterpret_cast<const char*>(kPageTemplate), kPageTemplateSize);
    // Both markers are found in the template itself, the later one replaced first, so that no
    // text put in (a name, a URL) is ever taken for a marker.
    const size_t tiles_at = page.find(kTileSourceMarker), data_at = page.find(kPageDataMarker);
    if (tiles_at == std::string::npos || data_at == std::string::npos || tiles_at > data_at)
        throw std::logic_error("design.html template without its markers");
    page.replace(data_at, std::string_view(kPageDataMarker).size(), page_data(m, o));
    page.replace(tiles_at, kTileSourceMarker.size(), tile_origins(o.tiles));
    return page;
}

void write_html(const std::filesystem::path& file, const MeasuredDesign& m, const PageOptions& o) {
    write_file(file, html_page(m, o));
}

}  // namespace netplan
