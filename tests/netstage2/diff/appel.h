// appel.h -- one Bouclage input as the host would hold it, the rows a run writes, and their dumps.
#ifndef NETSTAGE2_DIFF_APPEL_H
#define NETSTAGE2_DIFF_APPEL_H

#include <netstage/netstage2.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace netstage2::test {

using BouclageFn = void (*)(int*, int*, int*, int*, int*, double*, int*, int*, double*, int*, int*,
                            double*, int*, int, int, int);

struct Lien {
    int id1;
    int id2;
    double poids;
};

struct Entree {
    std::vector<int> id, sup, taille;  // one entry per point
    std::vector<Lien> cours;           // the current links
    std::vector<Lien> disp;            // the available links
    std::array<int, NETSTAGE2_PARAM_COUNT> param{};
    // The counts passed to Bouclage when they are not the sizes of the arrays: negative, or smaller
    // than the array on purpose.
    std::optional<int> nb_som, nb_cours, nb_disp;

    int compte_som() const { return nb_som.value_or(static_cast<int>(id.size())); }
    int compte_cours() const { return nb_cours.value_or(static_cast<int>(cours.size())); }
    int compte_disp() const { return nb_disp.value_or(static_cast<int>(disp.size())); }
};

// The three output arrays after a run, every row of them: the rows written and the sentinel rows
// after them. They hold room for the available links plus two more rows.
struct Sortie {
    std::vector<int> id1, id2;
    std::vector<double> poids;
};

// The values the host puts in the output arrays before the call; kIdSentinelle is no point of any
// generated network.
inline constexpr int kIdSentinelle = -1234567;
inline constexpr double kPoidsSentinelle = -4321.125;

Sortie lance(BouclageFn f, const Entree& r);

// Rows equal element by element, the weights bit for bit.
bool memes_lignes(const Sortie& a, const Sortie& b);
// The rows written: those before the first kIdSentinelle in id1.
std::vector<Lien> lignes(const Sortie& s);

std::string decrit(const Entree& r);
std::string decrit(const Sortie& s);

}  // namespace netstage2::test

#endif  // NETSTAGE2_DIFF_APPEL_H
