// netstage_demo -- a host that chains the three stages on a network read from a text file.
//
// 1. PreKruskal labels the components of the links already built (none here: every point alone).
// 2. Kruskal builds the cheapest tree over the candidate links.
// 3. Bouclage loops the tree with the candidates that are not in it.
// 4. Dijkstra routes the demands over the tree and the added links.
// Only the public C entry points are used, with arrays sized as the headers ask. The libraries do
// not count the rows they write, so the host fills the cost arrays with a negative sentinel and reads
// rows up to the first untouched one (every cost of the bundled network is positive).
#include <netstage/netstage1.h>
#include <netstage/netstage2.h>
#include <netstage/netstage3.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Links {
    std::vector<int> a, b;
    std::vector<double> w;
    void add(int x, int y, double c) {
        a.push_back(x);
        b.push_back(y);
        w.push_back(c);
    }
    int size() const { return static_cast<int>(a.size()); }
};

struct Network {
    std::vector<int> id, sup, taille;
    Links candidates;
    std::vector<int> dem1, dem2;
    std::vector<int> param = std::vector<int>(NETSTAGE2_PARAM_COUNT, 0);
};

bool read_network(const char* path, Network& net) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string kind;
        if (!(f >> kind) || kind[0] == '#') continue;
        if (kind == "point") {
            int i, s, t;
            if (!(f >> i >> s >> t)) return false;
            net.id.push_back(i);
            net.sup.push_back(s);
            net.taille.push_back(t);
        } else if (kind == "link") {
            int x, y;
            double c;
            if (!(f >> x >> y >> c)) return false;
            net.candidates.add(x, y, c);
        } else if (kind == "demand") {
            int x, y;
            if (!(f >> x >> y)) return false;
            net.dem1.push_back(x);
            net.dem2.push_back(y);
        } else if (kind == "param") {
            for (int& p : net.param)
                if (!(f >> p)) return false;
        } else {
            return false;
        }
    }
    return true;
}

void print(const char* title, const Links& l) {
    std::printf("%s (%d):\n", title, l.size());
    for (int i = 0; i < l.size(); ++i) std::printf("  %d - %d  %g\n", l.a[i], l.b[i], l.w[i]);
}

// An identifier that is no point. The output arrays' first column starts filled with it: the rows
// written are those before the first entry that still holds it.
int no_point(const std::vector<int>& ids) {
    const std::set<int> taken(ids.begin(), ids.end());
    int id = INT_MIN;
    while (taken.count(id)) ++id;
    return id;
}

// The rows before the first entry of a1 that still holds `absent`.
Links rows_written(const std::vector<int>& a1, const std::vector<int>& a2,
                   const std::vector<double>& w, int absent) {
    Links l;
    for (std::size_t i = 0; i < a1.size() && a1[i] != absent; ++i) l.add(a1[i], a2[i], w[i]);
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: netstage_demo <network.txt>\n");
        return 2;
    }
    Network net;
    if (!read_network(argv[1], net)) {
        std::fprintf(stderr, "netstage_demo: cannot read %s\n", argv[1]);
        return 1;
    }
    const int n = static_cast<int>(net.id.size());
    Links& cand = net.candidates;
    const int absent = no_point(net.id);

    // 1. Components of the links already built: none, so every point is its own component.
    std::vector<int> labels(n);
    PreKruskal(net.id.data(), labels.data(), nullptr, nullptr, nullptr, n, 0);

    // 2. Cheapest tree: at most n - 1 rows; only the rows written are read back.
    const int room = netstage1_kruskal_room(n);
    std::vector<int> t1(room, absent), t2(room, 0);
    std::vector<double> tw(room, 0.0);
    Kruskal(net.id.data(), labels.data(), t1.data(), t2.data(), tw.data(), cand.a.data(),
            cand.b.data(), cand.w.data(), n, cand.size());
    Links tree = rows_written(t1, t2, tw, absent);
    print("tree", tree);

    // 3. Looping with the candidates that the tree did not take.
    Links avail;
    std::vector<bool> in_tree(cand.size(), false);
    for (int t = 0; t < tree.size(); ++t)
        for (int c = 0; c < cand.size(); ++c)
            if (!in_tree[c] && cand.a[c] == tree.a[t] && cand.b[c] == tree.b[t] && cand.w[c] == tree.w[t]) {
                in_tree[c] = true;
                break;
            }
    for (int c = 0; c < cand.size(); ++c)
        if (!in_tree[c]) avail.add(cand.a[c], cand.b[c], cand.w[c]);
    const int loop_room = netstage2_bouclage_room(avail.size());
    std::vector<int> o1(loop_room, absent), o2(loop_room, 0);
    std::vector<double> ow(loop_room, 0.0);
    Bouclage(net.id.data(), net.sup.data(), net.taille.data(), tree.a.data(), tree.b.data(),
             tree.w.data(), avail.a.data(), avail.b.data(), avail.w.data(), o1.data(), o2.data(),
             ow.data(), net.param.data(), n, tree.size(), avail.size());
    Links added = rows_written(o1, o2, ow, absent);
    print("added by looping", added);

    // 4. Routing over the designed network.
    Links design = tree;
    for (int i = 0; i < added.size(); ++i) design.add(added.a[i], added.b[i], added.w[i]);
    const int nb_dem = static_cast<int>(net.dem1.size());
    const auto rows = static_cast<std::size_t>(netstage3_dijkstra_room(n, design.size(), nb_dem));
    std::vector<int> r1(rows, absent), r2(rows, 0);
    std::vector<double> rw(rows, 0.0);
    Dijkstra(design.a.data(), design.b.data(), design.w.data(), net.id.data(), r1.data(), r2.data(),
             rw.data(), net.dem1.data(), net.dem2.data(), n, design.size(),
             nb_dem);
    const Links routed = rows_written(r1, r2, rw, absent);
    print("links used by the demands (point, predecessor, cost)", routed);
    return 0;
}
