// parallele.cpp -- the demands of one call routed on several threads, with the rows of one thread.
#include "parallele.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "routage.h"

// A standard library without threads (GCC's win32 thread model, for one): one thread there.
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_HAS_GTHREADS)
#define NETSTAGE3_UN_FIL 1
#else
#include <atomic>
#include <limits>
#include <memory>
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
                 List_aretes& liste_sortie, const Parallelisme&, const Suivi* suivi) {
    Routage routage(liste_s, liste_a, liste_sortie, suivi);
    return route_en_ordre(routage, demandes, 0);
}

#else

namespace {

// A search made ahead: its path and what it leaves in the order.
struct Resultat {
    std::vector<Lien_chemin> chemin;
    Journal journal;
    std::atomic<int> pret{0};  // k + 1 once the search of demand k is in here
    // Room it holds, in bytes.
    std::size_t octets() const {
        return chemin.capacity() * sizeof(Lien_chemin) + journal.suite.capacity() * sizeof(int) +
               journal.changes.capacity() * sizeof(Journal::Change) + journal.egaux.capacity() * sizeof(int) +
               journal.tris.capacity() * sizeof(Journal::Tri);
    }
};

// A thread's own labels, order, links taken out and journal.
struct Chercheur {
    Chercheur(const List_sommets& s, const Retraits& r) : liste_s(s, List_sommets::Pour_recherche{}), r(r) {
        liste_s.journalise(&journal);
    }
    List_sommets liste_s;
    Retraits r;
    Journal journal;
    bool en_panne = false;  // a search ran out of memory: its copy is no longer trusted
};

// Threads that search the demands ahead of the caller, each taking the next demand not taken yet
// (the caller may take it too), as far as a window past the last one the caller is done with.
// Demand k's search goes to slot k modulo the window's room, which the demand one room before it
// has left by then.
class Equipe {
public:
    Equipe(const List_sommets& liste_s, const List_aretes& liste_a, const List_aretes& demandes,
           std::size_t place)
        : liste_s_(liste_s), liste_a_(liste_a), modele_(liste_a.retraits()), demandes_(demandes),
          nd_(static_cast<int>(demandes.taille())), res_(place) {}
    ~Equipe() {
        arrete();
        for (std::thread& t : fils_) t.join();
    }
    Equipe(const Equipe&) = delete;
    Equipe& operator=(const Equipe&) = delete;

    std::size_t taille() const { return fils_.size(); }
    std::size_t place() const { return res_.size(); }
    // Threads until there are n (fewer when no more can be started). Each makes its own copy.
    void recrute(std::size_t n) {
        while (fils_.size() < n) {
            try {
                fils_.emplace_back([this] { travaille(); });
            } catch (...) {
                return;
            }
            vivants_.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // Demands below `limite` may be searched ahead.
    void ouvre(int limite) {
        if (limite_.load(std::memory_order_relaxed) == limite) return;
        limite_.store(limite);
        reveille(attente_fenetre_, fenetre_);
    }
    // Demand k, the next one not taken, for the caller: true when no thread took it.
    bool prends(int k) {
        int attendu = k;
        return suivant_.compare_exchange_strong(attendu, k + 1, std::memory_order_acq_rel);
    }
    // No demand is searched ahead from now on: the demands below the number returned were taken
    // (by a thread or the caller), the others were not.
    int arrete() {
        const int pris = suivant_.exchange(kFin, std::memory_order_acq_rel);
        limite_.store(kFin);
        reveille(attente_fenetre_, fenetre_);
        return pris == kFin ? arretes_ : (arretes_ = pris);
    }
    // The search of demand k, taken by a thread, once it is done.
    const Resultat& attend(int k) {
        const Resultat& x = res_[static_cast<std::size_t>(k) % res_.size()];
        for (int essai = 0;; ++essai) {
            const int v = x.pret.load(std::memory_order_acquire);
            if (v == k + 1) return x;
            if (essai < 256) continue;  // most searches end within a few microseconds
            std::unique_lock<std::mutex> l(m_);
            attente_pret_.store(1);
            pret_.wait(l, [&] { return x.pret.load() == k + 1; });
            attente_pret_.store(0);
        }
    }
    // Threads still searching or able to (tests wait for them rather than take demands).
    int vivants() const { return vivants_.load(std::memory_order_acquire); }
    // The search of demand k, if a thread took it and is done, or null.
    const Resultat* pret(int k) const {
        const Resultat& x = res_[static_cast<std::size_t>(k) % res_.size()];
        return x.pret.load(std::memory_order_acquire) == k + 1 ? &x : nullptr;
    }

private:
    static constexpr int kFin = std::numeric_limits<int>::max();

    void travaille() {
        std::unique_ptr<Chercheur> c;
        try {
            c = std::make_unique<Chercheur>(liste_s_, modele_);
        } catch (...) {  // no room for another copy: the threads there are do the work
            vivants_.fetch_sub(1, std::memory_order_acq_rel);
            return;
        }
        while (!c->en_panne) {
            int k = suivant_.load(std::memory_order_acquire);
            if (k >= nd_) break;
            const int limite = limite_.load(std::memory_order_acquire);
            if (k >= limite) {
                std::unique_lock<std::mutex> l(m_);
                attente_fenetre_.fetch_add(1);
                fenetre_.wait(l, [&] { return limite_.load() != limite || suivant_.load() >= nd_; });
                attente_fenetre_.fetch_sub(1);
                continue;
            }
            if (!suivant_.compare_exchange_weak(k, k + 1, std::memory_order_acq_rel)) continue;
            Resultat& x = res_[static_cast<std::size_t>(k) % res_.size()];
            cherche(*c, k, x);
            x.pret.store(k + 1);
            reveille(attente_pret_, pret_);
        }
        vivants_.fetch_sub(1, std::memory_order_acq_rel);
    }
    void cherche(Chercheur& c, int k, Resultat& out) {
        c.journal.clear();
        try {
            Routage::cherche(demandes_.arete(k), c.liste_s, liste_a_, c.r, out.chemin);
            c.liste_s.clos_journal();
            if (c.journal.libre) {
                // Only what it leaves in the order is needed.
                out.journal.clear();
                out.journal.libre = true;
                out.journal.suite.swap(c.journal.suite);
            } else {
                std::swap(out.journal, c.journal);
            }
        } catch (...) {  // the search is made again
            c.en_panne = true;
            out.journal.clear();
            out.journal.inutilisable = true;
        }
    }

    const List_sommets& liste_s_;
    const List_aretes& liste_a_;
    const Retraits modele_;  // the links as every search starts from them
    const List_aretes& demandes_;
    const int nd_;
    std::vector<Resultat> res_;
    std::vector<std::thread> fils_;
    std::atomic<int> suivant_{0};  // the next demand not taken; kFin once the threads stop
    std::atomic<int> limite_{0};
    // Blocking waits (the caller for a slot, threads for room in the window): a waiter counts
    // itself, then tests, under m_; a waker changes the value, then wakes when it sees a waiter
    // (both sequentially consistent, so that one of the two sees the other's change).
    std::mutex m_;
    std::condition_variable pret_, fenetre_;
    std::atomic<int> attente_pret_{0}, attente_fenetre_{0};
    void reveille(const std::atomic<int>& attente, std::condition_variable& cv) {
        if (attente.load() == 0) return;
        std::lock_guard<std::mutex> l(m_);
        cv.notify_all();
    }
    std::atomic<int> vivants_{0};
    int arretes_ = 0;
};

int nb_fils(const Parallelisme& p, const List_sommets& liste_s, const List_aretes& liste_a,
            std::size_t nb_demandes) {
    // Negative costs leave vertices unreached below 0.0, which a journal does not describe.
    if (p.fils < 0 || liste_a.couts_negatifs() || liste_a.donne_nb_aretes() == 0 || nb_demandes < 2 ||
        nb_demandes >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return 0;
    if (p.fils > 0) return p.fils;
    const unsigned coeurs = std::thread::hardware_concurrency();
    std::size_t f = coeurs > 1 ? coeurs - 1 : 0;
    const std::size_t par_fil = liste_s.octets_par_copie() + liste_a.taille() +
                                std::min<std::size_t>(liste_a.taille(), static_cast<std::size_t>(liste_s.donne_nb_sommets())) * sizeof(int) + 1;
    f = std::min(f, kMemoireFils / par_fil);
    // Too few demands to pay for the copies.
    f = std::min(f, nb_demandes / 4);
    return static_cast<int>(f);
}

}  // namespace

Bilan route_tout(List_sommets& liste_s, List_aretes& liste_a, const List_aretes& demandes,
                 List_aretes& liste_sortie, const Parallelisme& p, const Suivi* suivi) {
    Routage routage(liste_s, liste_a, liste_sortie, suivi);
    const std::size_t nd = demandes.taille();
    const int f = nb_fils(p, liste_s, liste_a, nd);
    if (f <= 0) return route_en_ordre(routage, demandes, 0);

    const std::size_t place = p.lot > 0 ? p.lot : 64 * static_cast<std::size_t>(f);
    Equipe equipe(liste_s, liste_a, demandes, place);
    // Two threads and two demands ahead first; the others join, and the window opens, once a
    // search was taken and no more than an eighth made again, so that where ties go otherwise
    // little is spent ahead.
    equipe.recrute(std::min<std::size_t>(2, static_cast<std::size_t>(f)));
    if (equipe.taille() == 0) return route_en_ordre(routage, demandes, 0);
    std::size_t ouverte = std::min<std::size_t>(2, place), fenetre = ouverte;
    equipe.ouvre(static_cast<int>(std::min(fenetre, nd)));
    Bilan bilan;
    std::size_t fin = nd;  // demands from here on are searched here, in order
    std::size_t octets = 0;  // room held by the searches taken ahead so far
    for (std::size_t k = 0; k < nd; ++k) {
        const Arete& d = demandes.arete(static_cast<int>(k));
        const int ki = static_cast<int>(k);
        const Resultat* x = nullptr;
        if (k < fin) {
            // Tests (force) take every demand from a thread while one can search.
            while (p.force && !(x = equipe.pret(ki)) && !(equipe.vivants() == 0 && equipe.prends(ki)))
                std::this_thread::yield();
            if (!p.force && !equipe.prends(ki)) x = &equipe.attend(ki);
        }
        if (!x) {
            routage.route(d);
        } else if (x->journal.libre) {
            liste_s.pose(x->journal, d.som1);
            routage.ajoute(x->chemin);
            ++bilan.en_avance;
        } else if (!x->journal.inutilisable && liste_s.rejoue(x->journal, d.som1)) {
            routage.ajoute(x->chemin);
            ++bilan.en_avance;
        } else {
            routage.route(d);
            ++bilan.refaites;
        }
        if (x) {
            octets += x->octets();
            // A search made again costs the caller's thread a search and part of a replay, and
            // the threads ahead slow its memory: past an eighth of them, one thread is faster.
            if (!p.force && 8 * bilan.refaites > bilan.en_avance + bilan.refaites) {
                fin = static_cast<std::size_t>(equipe.arrete());
                continue;
            }
            if (bilan.en_avance > 0 && equipe.taille() < static_cast<std::size_t>(f)) {
                equipe.recrute(static_cast<std::size_t>(f));
                ouverte = place;
            }
            // As many searches ahead as kMemoireFenetre holds, at the room the searches taken
            // so far held on average.
            const std::size_t moyenne = octets / (bilan.en_avance + bilan.refaites) + 1;
            fenetre = std::max<std::size_t>(1, std::min(ouverte, kMemoireFenetre / moyenne));
        }
        if (k + 1 < fin) equipe.ouvre(static_cast<int>(std::min(k + 1 + fenetre, nd)));
    }
    return bilan;
}

#endif

}  // namespace netstage3
