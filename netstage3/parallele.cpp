// parallele.cpp -- the demands of one call routed on several threads, with the rows of one thread.
#include "parallele.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

#include "routage.h"

// A standard library without threads (GCC's win32 thread model, for one): one thread there.
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_HAS_GTHREADS)
#define NETSTAGE3_UN_FIL 1
#else
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace netstage3 {

namespace {

Bilan route_en_ordre(Routage& routage, const List_aretes& demandes, std::size_t debut, Bilan b = {}) {
    for (std::size_t k = debut; k < demandes.taille(); ++k) routage.route(demandes.arete(static_cast<int>(k)));
    return b;
}

}  // namespace

#ifdef NETSTAGE3_UN_FIL

Bilan route_tout(List_sommets& liste_s, List_aretes& liste_a, const List_aretes& demandes,
                 List_aretes& liste_sortie, const Parallelisme&) {
    Routage routage(liste_s, liste_a, liste_sortie);
    return route_en_ordre(routage, demandes, 0);
}

#else

namespace {

// A search made ahead: its path and its journal.
struct Resultat {
    std::vector<Lien_chemin> chemin;
    Journal journal;
};

// A thread's own labels, order and links taken out.
struct Chercheur {
    Chercheur(const List_sommets& s, const List_aretes& a)
        : liste_s(s, List_sommets::Pour_recherche{}), r(a.retraits()) {}
    List_sommets liste_s;
    Retraits r;
    bool en_panne = false;  // a search ran out of memory: its copy is no longer trusted
};

// Threads that search the demands of one batch at a time, each demand taken by whichever is free.
class Equipe {
public:
    Equipe(const List_aretes& liste_a, const List_aretes& demandes) : liste_a_(liste_a), demandes_(demandes) {}
    ~Equipe() {
        {
            std::lock_guard<std::mutex> l(m_);
            arret_ = true;
        }
        travail_.notify_all();
        for (std::thread& t : fils_) t.join();
    }
    Equipe(const Equipe&) = delete;
    Equipe& operator=(const Equipe&) = delete;

    std::size_t taille() const { return fils_.size(); }
    // A thread more, searching with c from the next batch on; between batches only. False when
    // no thread can be started.
    bool ajoute(Chercheur& c) {
        try {
            std::lock_guard<std::mutex> l(m_);
            fils_.emplace_back([this, &c, vue = generation_] { travaille(c, vue); });
            return true;
        } catch (...) {
            return false;
        }
    }
    // Starts the searches of demands [debut, fin) into res[0 .. fin - debut).
    void lance(std::size_t debut, std::size_t fin, std::vector<Resultat>& res) {
        {
            std::lock_guard<std::mutex> l(m_);
            debut_ = debut;
            fin_ = fin;
            res_ = &res;
            suivant_.store(debut, std::memory_order_relaxed);
            actifs_ = fils_.size();
            ++generation_;
        }
        travail_.notify_all();
    }
    // Until every search of the batch is done.
    void attend() {
        std::unique_lock<std::mutex> l(m_);
        fini_.wait(l, [this] { return actifs_ == 0; });
    }

private:
    // Searches each batch started after batch `vue`.
    void travaille(Chercheur& c, std::size_t vue) {
        for (;;) {
            {
                std::unique_lock<std::mutex> l(m_);
                travail_.wait(l, [&] { return arret_ || generation_ != vue; });
                if (arret_) return;
                vue = generation_;
            }
            for (;;) {
                const std::size_t k = suivant_.fetch_add(1, std::memory_order_relaxed);
                if (k >= fin_) break;
                cherche(c, k, (*res_)[k - debut_]);
            }
            std::lock_guard<std::mutex> l(m_);
            if (--actifs_ == 0) fini_.notify_one();
        }
    }
    void cherche(Chercheur& c, std::size_t k, Resultat& out) {
        out.journal.clear();
        // A search that cannot be trusted is made again.
        out.journal.inutilisable = c.en_panne;
        if (c.en_panne) return;
        try {
            c.liste_s.journalise(&out.journal);
            Routage::cherche(demandes_.arete(static_cast<int>(k)), c.liste_s, liste_a_, c.r, out.chemin);
            c.liste_s.clos_journal();
        } catch (...) {
            c.en_panne = true;
            out.journal.inutilisable = true;
        }
    }

    const List_aretes& liste_a_;
    const List_aretes& demandes_;
    std::vector<std::thread> fils_;
    std::mutex m_;
    std::condition_variable travail_, fini_;
    // Set under m_; read by the threads after they saw generation_ change.
    std::size_t generation_ = 0, debut_ = 0, fin_ = 0, actifs_ = 0;
    std::vector<Resultat>* res_ = nullptr;
    bool arret_ = false;
    std::atomic<std::size_t> suivant_{0};
};

int nb_fils(const Parallelisme& p, const List_sommets& liste_s, const List_aretes& liste_a,
            std::size_t nb_demandes) {
    // Negative costs leave vertices unreached below 0.0, which a journal does not describe.
    if (p.fils < 0 || liste_a.couts_negatifs() || liste_a.donne_nb_aretes() == 0 || nb_demandes < 2)
        return 0;
    if (p.fils > 0) return p.fils;
    const unsigned coeurs = std::thread::hardware_concurrency();
    std::size_t f = coeurs > 1 ? coeurs - 1 : 0;
    const std::size_t par_fil = liste_s.octets_par_copie() + liste_a.taille() * (1 + sizeof(int)) + 1;
    f = std::min(f, kMemoireFils / par_fil);
    // Too few demands to pay for the copies.
    f = std::min(f, nb_demandes / 4);
    return static_cast<int>(f);
}

// Takes demands [debut, fin) in order, each from its search ahead in res[k - debut], and counts in
// b those taken and those the true order would have made otherwise (they are made again).
void prend(Routage& routage, List_sommets& liste_s, const List_aretes& demandes, std::size_t debut,
                  std::size_t fin, const std::vector<Resultat>& res, Bilan& b) {
    std::size_t refaites = 0;
    for (std::size_t k = debut; k < fin; ++k) {
        const Arete& d = demandes.arete(static_cast<int>(k));
        const Resultat& x = res[k - debut];
        if (x.journal.libre) {
            liste_s.pose(x.journal, d.som1);
            routage.ajoute(x.chemin);
        } else if (!x.journal.inutilisable && liste_s.rejoue(x.journal, d.som1)) {
            routage.ajoute(x.chemin);
        } else {
            routage.route(d);
            ++refaites;
        }
    }
    b.refaites += refaites;
    b.en_avance += fin - debut - refaites;
}

}  // namespace

Bilan route_tout(List_sommets& liste_s, List_aretes& liste_a, const List_aretes& demandes,
                 List_aretes& liste_sortie, const Parallelisme& p) {
    Routage routage(liste_s, liste_a, liste_sortie);
    const std::size_t nd = demandes.taille();
    const int f = nb_fils(p, liste_s, liste_a, nd);
    if (f <= 0) return route_en_ordre(routage, demandes, 0);

    // Every thread searches with a copy of its own, made as the thread is started.
    std::deque<Chercheur> chercheurs;  // never moved: each thread holds its own
    const std::size_t lot = p.lot > 0 ? p.lot : 8 * static_cast<std::size_t>(f);
    // Declared before the threads, which write into them until they are joined.
    std::vector<Resultat> res[2] = {std::vector<Resultat>(lot), std::vector<Resultat>(lot)};
    Equipe equipe(liste_a, demandes);
    const auto recrute = [&](std::size_t jusqu_a) {
        while (equipe.taille() < jusqu_a) {
            try {
                chercheurs.emplace_back(liste_s, liste_a);
            } catch (...) {  // no room for another copy: the threads there are do the work
                return;
            }
            if (!equipe.ajoute(chercheurs.back())) return;
        }
    };
    // Two threads first: the first two batches are one demand a thread, and the others join only
    // once a search was taken and no more than an eighth made again, so that where ties go
    // otherwise little is spent ahead. Then each batch is twice the last, up to `lot`.
    recrute(std::min<std::size_t>(2, static_cast<std::size_t>(f)));
    if (equipe.taille() == 0) return route_en_ordre(routage, demandes, 0);
    std::size_t taille = std::min(lot, equipe.taille());
    std::size_t debut = 0, fin = std::min(taille, nd);
    bool seul = false;  // the rest on the caller's thread
    Bilan bilan;
    equipe.lance(debut, fin, res[0]);
    for (int c = 0;; c ^= 1) {
        equipe.attend();
        if (!seul && bilan.en_avance > 0) recrute(static_cast<std::size_t>(f));
        const std::size_t apres = std::min(fin + taille, nd);
        taille = std::min(2 * taille, lot);
        const bool devant = !seul && fin < nd;
        if (devant) equipe.lance(fin, apres, res[c ^ 1]);
        prend(routage, liste_s, demandes, debut, fin, res[c], bilan);
        // A search made again costs the caller's thread a search and part of a replay, and the
        // threads ahead slow its memory: past an eighth of them, one thread is faster.
        seul = seul || (!p.force && 8 * bilan.refaites > bilan.en_avance + bilan.refaites);
        if (!devant) return route_en_ordre(routage, demandes, fin, bilan);
        debut = fin;
        fin = apres;
    }
}

#endif

}  // namespace netstage3
