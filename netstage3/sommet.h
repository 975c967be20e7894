// sommet.h -- a vertex of the shortest-path library and its search labels.
#ifndef NETSTAGE3_SOMMET_H
#define NETSTAGE3_SOMMET_H

namespace netstage3 {

// A vertex and its search labels.
//   dist    length of the best path found so far; negative: unreached. The source has 0.0.
//   poids   0.0 until the vertex is settled, then the cost of the link to predec.
//   fait    settled: dist, poids and predec no longer change in this search.
//   predec  position of the vertex the best path arrives from; -1 before the first search.
//   arete   the link (index in the working list) that gave the vertex its dist, from vertex
//           arete_de at cost cout_arete, with its top bit set (negative) when other links join the
//           same two vertices; once settled, the link taken out for it (arete_de then -1). -1
//           when none.
// Between searches, every vertex the last search did not reach keeps dist -1.0, poids 0.0 and fait
// false; its predec is only meaningful once the vertex is reached (dist 0.0 or more).
struct Sommet {
    int id;
    double dist;
    double poids;
    bool fait;
    int predec;
    int arete = -1;
    int arete_de = -1;
    double cout_arete = 0.0;
};

}  // namespace netstage3

#endif  // NETSTAGE3_SOMMET_H
