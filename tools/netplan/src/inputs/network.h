// network.h -- the design inputs and the rows of each stage, as plain columns ready for the C entry
// points of the three libraries.
#pragma once

#include "base/sha256.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace netplan {

struct Points {
    std::vector<int> id, sup, taille;
    bool has_coordinates = false;  // lon and lat are filled for every point, or for none
    std::vector<double> lon, lat;
    std::vector<std::string> name;  // one per point, "" for none; empty without a name column
    // The points a stop target or share counts: the first `counted`, all when negative. Those after
    // them (the improved tree's street junctions) are points of the network that count as none.
    int counted = -1;
    int size() const { return static_cast<int>(id.size()); }
    bool counts(int i) const { return counted < 0 || i < counted; }
    const std::string& name_of(int i) const {
        static const std::string none;
        return static_cast<size_t>(i) < name.size() ? name[i] : none;
    }
};

struct Links {
    std::vector<int> a, b;
    std::vector<double> cost;
    void add(int x, int y, double c) {
        a.push_back(x);
        b.push_back(y);
        cost.push_back(c);
    }
    void append(const Links& o) {
        for (int i = 0; i < o.size(); ++i) add(o.a[i], o.b[i], o.cost[i]);
    }
    int size() const { return static_cast<int>(a.size()); }
    double total_cost() const {
        double s = 0.0;
        for (double c : cost) s += c;
        return s;
    }
};

struct Demands {
    std::vector<int> origin, destination;
    std::vector<double> volume;  // per demand; empty when none was given (1 each)
    double volume_of(int d) const { return volume.empty() ? 1.0 : volume[d]; }
    int size() const { return static_cast<int>(origin.size()); }
};

// A link's two ends in either order and its cost's bits: what a stage's row repeats of the input
// link it comes from.
struct LinkKey {
    int lo, hi;
    std::uint64_t cost;
    LinkKey(int a, int b, double c)
        : lo(a < b ? a : b), hi(a < b ? b : a), cost(std::bit_cast<std::uint64_t>(c)) {}
    bool operator==(const LinkKey&) const = default;
};

// The hash of two ends, in the order given, and a cost's bits.
inline size_t link_hash(int a, int b, std::uint64_t cost) {
    std::uint64_t h = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) ^
                      static_cast<std::uint32_t>(b);
    h ^= cost + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<size_t>(h);
}

struct LinkKeyHash {
    size_t operator()(const LinkKey& k) const { return link_hash(k.lo, k.hi, k.cost); }
};

// The vertices between the ends of an input link given as a line of three or more vertices.
struct LinkLine {
    int from = 0;                  // the end the vertices start from (the line's first end)
    int link = 0;                  // the link's position in its Links (built or candidates)
    bool behind_built = false;     // a built link has the same key (candidates only)
    std::vector<double> lon, lat;  // WGS 84 degrees, in the line's order, ends left out
};

// The lines of the input links that are not straight, by key; a link with no entry runs straight
// from its first end's point to its second's, so straight links take no room. Of the links of one
// key the first in input order gives the line: a later one's is not kept (see keep_first_lines).
using LinkLines = std::unordered_map<LinkKey, LinkLine, LinkKeyHash>;

// Rows left out of the input rather than refused (inputs/left_out.h says which).
struct Dropped {
    int count = 0;
    std::vector<int> first_lines;  // the first few input lines, for the message
};

// An input file as read: its name in the input folder and its digest.
struct InputFile {
    std::string name;
    FileDigest digest;
};

struct Input {
    std::vector<InputFile> files;  // points.csv, links.csv, demands.csv
    Points points;
    bool has_links = false;   // a links file or layer was read, even one without rows
    Links built, candidates;  // in input order, each kind on its own
    LinkLines built_lines, candidate_lines;  // the lines of those that are not straight
    std::string crs_wkt;      // the points layer's declared coordinate system (WKT); "" for none
    Demands demands;
    Dropped dropped_links, dropped_demands;  // naming a point that is not in the points
    Dropped self_links;                      // links whose two ends are one point
    std::vector<std::string> warnings;       // the reader's, each naming its place
    int links_left_out() const { return dropped_links.count + self_links.count; }
};

// One row of Dijkstra's output: a point, its predecessor on a path, the link cost between them.
struct Routes {
    std::vector<int> point, predecessor;
    std::vector<double> cost;
    int size() const { return static_cast<int>(point.size()); }
};

}  // namespace netplan
