// fuzz_prekruskal -- PreKruskal against the plain model: the labels and every input array must be
// the same bit for bit, lis_som must come back with its values, and with a null cost array the
// call must not read costs.
#include <netstage/netstage1.h>

#include <cstddef>
#include <cstdint>

#include "cas_netstage1.h"
#include "reference.h"

namespace {

using namespace netstage::fuzz;

// lis_per starts as sentinels: its input is not read.
template <class F>
Etat1 lance(F f, const Cas1& c, bool sans_poids) {
    Etat1 s{c.lis_som, sortie_ids(c.lis_som.size(), 0), c.som1, c.som2, {}, {}, c.poids, {}};
    f(s.lis_som.data(), s.lis_per.data(), s.som1.data(), s.som2.data(),
      sans_poids ? nullptr : s.poids.data(), c.nb_som, c.nb_are);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Octets o(data, size);
    const Cas1 c = decode1(o);
    const bool sans_poids = o.octet() & 1;
    const Etat1 rapide = lance(&PreKruskal, c, sans_poids);
    const Etat1 modele = lance(&ref1::PreKruskal, c, sans_poids);
    memes(rapide, modele);
    entrees_intactes(rapide, c, false);
    return 0;
}
