// rowgen -- writes the rows of the seeded batch as computed by the Linux libraries.
#include <cstdio>
#include <cstdlib>

#include "batch.h"
#ifdef NETSTAGE_HAVE_NETSTAGE1
#include <netstage/netstage1.h>
#endif
#ifdef NETSTAGE_HAVE_NETSTAGE2
#include <netstage/netstage2.h>
#endif
#ifdef NETSTAGE_HAVE_NETSTAGE3
#include <netstage/netstage3.h>
#endif

int main(int argc, char** argv) {
    const int cases = argc > 1 ? std::atoi(argv[1]) : 500;
    EntryCalls calls;
#ifdef NETSTAGE_HAVE_NETSTAGE1
    calls.kruskal = &Kruskal;
    calls.prekruskal = &PreKruskal;
#endif
#ifdef NETSTAGE_HAVE_NETSTAGE2
    calls.bouclage = &Bouclage;
#endif
#ifdef NETSTAGE_HAVE_NETSTAGE3
    calls.dijkstra = &Dijkstra;
#endif
    const std::string rows = run_batch(calls, cases);
    std::fwrite(rows.data(), 1, rows.size(), stdout);
    return 0;
}
