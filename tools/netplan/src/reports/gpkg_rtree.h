// gpkg_rtree.h -- a GeoPackage layer's spatial index written whole once its features are in.
// SQLite's R*Tree inserts one box at a time (some 20 µs each, most of a large file's writing);
// here the tree is packed instead: the boxes in the Hilbert order of their centres, each node as
// full as the node size allows (the nodes of a level share the boxes evenly), written straight
// into the R*Tree's node, rowid and parent tables. The result is an R*Tree like any other: SQLite
// reads, checks (rtreecheck) and updates it as its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace netplan {

// The bounding boxes of a layer's geometries, by feature id.
struct Boxes {
    std::vector<int64_t> id;
    std::vector<double> minx, maxx, miny, maxy;
    void add(int64_t fid, double x0, double x1, double y0, double y1) {
        id.push_back(fid), minx.push_back(x0), maxx.push_back(x1), miny.push_back(y0), maxy.push_back(y1);
    }
    size_t size() const { return id.size(); }
};

// Fills the 2-dimensional R*Tree `rtree` of `db`, which must be empty (its root node alone, as
// CREATE VIRTUAL TABLE ... USING rtree(id, minx, maxx, miny, maxy) makes it). Boxes are widened
// to the R*Tree's single precision outwards, as SQLite's own inserts widen them. Throws
// std::runtime_error with SQLite's message when a statement fails.
void fill_rtree(sqlite3* db, const std::string& rtree, const Boxes& boxes);

}  // namespace netplan
