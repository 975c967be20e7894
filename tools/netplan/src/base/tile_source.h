// tile_source.h -- a background tile server for design.html, parsed from its URL template: the
// parts the page asks tiles from and the only origins its security policy lets images come from.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace netplan {

struct TileSource {
    std::string url;                      // the template rebuilt from the parts below and its path
    std::string scheme;                   // "http" or "https"
    std::string host;                     // lower case; may hold {s}
    std::optional<int> port;              // as written, else the scheme's own
    std::vector<std::string> subdomains;  // what {s} stands for; empty when the template has none

    // Each scheme://host[:port] the page may load tiles from, {s} replaced by each subdomain.
    std::vector<std::string> origins() const;
};

inline const std::vector<std::string> kDefaultSubdomains = {"a", "b", "c"};

// Parses `url`, a template http(s)://host[:port]/path with {z}, {x} and {y}: a literal host name
// of letters, digits, dots and hyphens (with {s} for one of `subdomains`, each a host name label),
// a path of URL characters. Refuses anything else, {-y} and other placeholders, wildcards and HTML
// character references included; throws std::invalid_argument saying why. `subdomains_given`:
// the subdomains were named, so the template must hold {s}.
TileSource parse_tile_template(const std::string& url, const std::vector<std::string>& subdomains,
                               bool subdomains_given);

}  // namespace netplan
