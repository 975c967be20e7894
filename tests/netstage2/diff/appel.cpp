/*
 * Runs a Bouclage-style function on private copies of an input and turns inputs and results into
 * comparable or printable form. lance copies the arrays, fills the outputs with sentinels and
 * makes the call; its Sortie then goes to lignes for the written rows, to memes_lignes for a full
 * comparison, or to decrit for a dump. The sentinels laid down before the call are what later
 * separates written rows from untouched ones.
 */
#include "appel.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <sstream>

#include "arrays.h"

namespace netstage2::test {
namespace {

// Arrays of exactly n elements (so that a read past the count lands outside them under the
// sanitizers), with a valid pointer even when n is 0.
template <class T>
std::vector<T> tableau(std::size_t n) {
    std::vector<T> v;
    v.reserve(std::max<std::size_t>(n, 1));
    v.resize(n);
    return v;
}

// Seventeen significant digits are enough to tell any two different finite doubles apart in a
// dump.
std::string nombre(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

void liens(std::ostringstream& o, const char* nom, const std::vector<Lien>& l, int compte) {
    o << nom << " (" << l.size() << ", count " << compte << "):";
    for (const Lien& a : l) o << " (" << a.id1 << "," << a.id2 << "," << nombre(a.poids) << ")";
    o << "\n";
}

}  // namespace

// f takes non-const pointers, so it works on copies: r stays unchanged and can be run again or
// printed after the call.
Sortie lance(BouclageFn f, const Entree& r) {
    const std::size_t ns = r.id.size();
    auto id = tableau<int>(ns), sup = tableau<int>(ns), taille = tableau<int>(ns);
    std::copy(r.id.begin(), r.id.end(), id.begin());
    std::copy(r.sup.begin(), r.sup.end(), sup.begin());
    std::copy(r.taille.begin(), r.taille.end(), taille.begin());
    auto a_tab = [](const std::vector<Lien>& l, std::vector<int>& i1, std::vector<int>& i2,
                    std::vector<double>& p) {
        i1 = tableau<int>(l.size());
        i2 = tableau<int>(l.size());
        p = tableau<double>(l.size());
        for (std::size_t k = 0; k < l.size(); ++k) {
            i1[k] = l[k].id1;
            i2[k] = l[k].id2;
            p[k] = l[k].poids;
        }
    };
    std::vector<int> c1, c2, d1, d2;
    std::vector<double> cp, dp;
    a_tab(r.cours, c1, c2, cp);
    a_tab(r.disp, d1, d2, dp);
    // The room follows the count handed to f, not the array length, so a shortened nb_disp gives
    // shorter outputs too. The two extra rows should still hold sentinels after the call.
    const std::size_t lignes = static_cast<std::size_t>(netstage2_bouclage_room(r.compte_disp())) + 2;
    Sortie s;
    s.id1.assign(lignes, kIdSentinelle);
    s.id2.assign(lignes, kIdSentinelle);
    s.poids.assign(lignes, kPoidsSentinelle);
    std::array<int, NETSTAGE2_PARAM_COUNT> param = r.param;
    f(id.data(), sup.data(), taille.data(), c1.data(), c2.data(), cp.data(), d1.data(), d2.data(),
      dp.data(), s.id1.data(), s.id2.data(), s.poids.data(), param.data(), r.compte_som(),
      r.compte_cours(), r.compte_disp());
    return s;
}

bool memes_lignes(const Sortie& a, const Sortie& b) {
    if (a.id1 != b.id1 || a.id2 != b.id2 || a.poids.size() != b.poids.size()) return false;
    // Comparing bits makes identical NaNs equal and keeps -0.0 distinct from 0.0, the opposite of
    // what == would give on both.
    for (std::size_t k = 0; k < a.poids.size(); ++k)
        if (std::bit_cast<std::uint64_t>(a.poids[k]) != std::bit_cast<std::uint64_t>(b.poids[k]))
            return false;
    return true;
}

std::vector<Lien> lignes(const Sortie& s) {
    std::vector<Lien> l;
    const std::size_t n = netstage::test::rows_written(s.id1, kIdSentinelle);
    for (std::size_t k = 0; k < n; ++k) l.push_back({s.id1[k], s.id2[k], s.poids[k]});
    return l;
}

// Array size and passed count are printed side by side because an Entree may make them differ. sup
// and taille must be at least as long as id.
std::string decrit(const Entree& r) {
    std::ostringstream o;
    o << "points (" << r.id.size() << ", count " << r.compte_som() << "), id/sup/taille:";
    for (std::size_t k = 0; k < r.id.size(); ++k)
        o << " " << r.id[k] << "/" << r.sup[k] << "/" << r.taille[k];
    o << "\n";
    liens(o, "current", r.cours, r.compte_cours());
    liens(o, "available", r.disp, r.compte_disp());
    o << "param:";
    for (int p : r.param) o << " " << p;
    o << "\n";
    return o.str();
}

std::string decrit(const Sortie& s) {
    std::ostringstream o;
    o << "[";
    // A dash stands for a row whose three fields all still hold their sentinels; a partly
    // overwritten row is printed in full.
    for (std::size_t k = 0; k < s.id1.size(); ++k) {
        if (k) o << " ";
        if (s.id1[k] == kIdSentinelle && s.id2[k] == kIdSentinelle &&
            std::bit_cast<std::uint64_t>(s.poids[k]) == std::bit_cast<std::uint64_t>(kPoidsSentinelle))
            o << "-";
        else
            o << "(" << s.id1[k] << "," << s.id2[k] << "," << nombre(s.poids[k]) << ")";
    }
    o << "]";
    return o.str();
}

}  // namespace netstage2::test
