// network.h -- the design inputs and the rows of each stage, as plain columns ready for the C entry
// points of the three libraries.
#pragma once

#include "digest/sha256.h"

#include <cstddef>
#include <string>
#include <vector>

namespace netplan {

struct Points {
    std::vector<int> id, sup, taille;
    bool has_coordinates = false;  // lon and lat are filled for every point, or for none
    std::vector<double> lon, lat;
    std::vector<std::string> name;  // one per point, "" for none; empty without a name column
    int size() const { return static_cast<int>(id.size()); }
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
    int size() const { return static_cast<int>(origin.size()); }
};

// Rows left out of the input because they name a point that points.csv does not hold.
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
    Links built, candidates;  // in input order, each kind on its own
    Demands demands;
    Dropped dropped_links, dropped_demands;
    std::vector<std::string> warnings;  // about the input, each printed as one warning line
};

// One row of Dijkstra's output: a point, its predecessor on a path, the link cost between them.
struct Routes {
    std::vector<int> point, predecessor;
    std::vector<double> cost;
    int size() const { return static_cast<int>(point.size()); }
};

}  // namespace netplan
