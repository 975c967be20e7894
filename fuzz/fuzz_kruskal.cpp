// fuzz_kruskal -- Kruskal against the plain model: the rows, the rows past the last one written
// and the input arrays must be the same bit for bit, and the inputs must come back unchanged. The
// output arrays hold exactly the documented room, netstage1_kruskal_room(nb_som).
#include <netstage/netstage1.h>

#include <cstddef>
#include <cstdint>

#include "cas_netstage1.h"
#include "reference.h"

namespace {

using namespace netstage::fuzz;

template <class F>
Etat1 lance(F f, const Cas1& c) {
    Etat1 s{c.lis_som, c.lis_per, c.som1, c.som2, {}, {}, c.poids, {}};
    const std::size_t room = static_cast<std::size_t>(netstage1_kruskal_room(c.nb_som));
    s.res1 = sortie_ids(room, 0);
    s.res2 = sortie_ids(room, 1000);
    s.respoi = sortie_poids(room);
    f(s.lis_som.data(), s.lis_per.data(), s.res1.data(), s.res2.data(), s.respoi.data(),
      s.som1.data(), s.som2.data(), s.poids.data(), c.nb_som, c.nb_are);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Octets o(data, size);
    const Cas1 c = decode1(o);
    const Etat1 rapide = lance(&Kruskal, c);
    const Etat1 modele = lance(&ref1::Kruskal, c);
    memes(rapide, modele);
    entrees_intactes(rapide, c, true);
    return 0;
}
