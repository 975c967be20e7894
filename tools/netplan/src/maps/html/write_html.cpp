#include "maps/html/write_html.h"

#include "maps/html/page_template.h"
#include "reports/write_file.h"

#include <stdexcept>
#include <string_view>

namespace netplan {
namespace {

constexpr std::string_view kTileSourceMarker = "@TILE_SOURCE@";

// The scheme and host of a tile template: what the page's security policy lets images come from.
std::string tile_origin(const std::string& url) {
    const size_t host = url.find("://") + 3;
    return url.substr(0, url.find('/', host));
}

}  // namespace

bool valid_tile_template(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    return scheme && url.find("{z}") != std::string::npos && url.find("{x}") != std::string::npos &&
           url.find("{y}") != std::string::npos && url.find_first_of("\"'; <>\\\n\r\t") == std::string::npos &&
           url.find('/', url.find("://") + 3) != std::string::npos;
}

void write_html(const std::filesystem::path& file, const Input& in, const Design& d,
                const std::vector<bool>& on_loop, const std::vector<DemandPath>& paths, const Summary& s,
                const PlaneLayout& plane, const PageOptions& o) {
    if (!o.tiles.empty() && !valid_tile_template(o.tiles))
        throw std::invalid_argument("--tiles: not a tile URL template: " + o.tiles);
    std::string page(reinterpret_cast<const char*>(kPageTemplate), kPageTemplateSize);
    // Both markers are found in the template itself, the later one replaced first, so that no
    // text put in (a name, a URL) is ever taken for a marker.
    const size_t tiles_at = page.find(kTileSourceMarker), data_at = page.find(kPageDataMarker);
    if (tiles_at == std::string::npos || data_at == std::string::npos || tiles_at > data_at)
        throw std::logic_error("design.html template without its markers");
    page.replace(data_at, std::string_view(kPageDataMarker).size(), page_data(in, d, on_loop, paths, s, plane, o));
    page.replace(tiles_at, kTileSourceMarker.size(), o.tiles.empty() ? "" : tile_origin(o.tiles));
    write_file(file, page);
}

}  // namespace netplan
