/* netstage2.h -- looping: bring the points that hang off a network's main loop onto loops.

   Bouclage takes plain arrays owned by the host: identifiers, sup marks, sizes and parameters are
   32-bit signed integers, weights are 64-bit IEEE doubles. Counts are passed by value; a count of 0
   or less means an empty array, which is not read. Nothing is kept between calls and nothing is
   reported: no return value, no error code, no exception, no message. The call reads the input
   arrays, writes only the three output arrays, and keeps no pointer to any array after it returns.

   Vertices are matched by identifier. When an identifier is given twice, every lookup finds the
   earlier vertex; the later one counts in nb_som but is never the end of a link. A link (current or
   available) with an end that is not a vertex identifier is ignored. Self-links and repeated links
   are accepted.

   What the host provides: every input array holds at least as many elements as its count, the
   three output arrays the room given below, and tab_param_bouclage at least 13 entries. Nothing
   checks this: a count larger than its array makes the call read past the array, and too small
   an output array is written past its end. An array whose count is 0 or less is not read and may
   be null; so may the output arrays when nb_ar_disp is 0 or less. Any 32-bit value is a valid
   identifier, sup, taille or parameter, INT_MIN and INT_MAX included, and any double a valid
   weight; no value is rejected or reported. What odd values do is given with each of them below.

   What it computes:
   1. Sub-networks: the connected parts of the graph of all links (available links and current
      links together), numbered 1, 2, ... in the order in which their first vertex appears in the
      available links followed by the current links. A vertex on no link is in no sub-network.
   2. Every sub-network of more than two vertices in which at least one current link lies is looped,
      in increasing number; the others are left alone. Looping adds available links one at a time:
      - A point is secured when it lies on a loop of the current links of its sub-network. The
        loops are the two-edge-connected pieces of the part of those links reached from the first
        point (in order of appearance on the links): two points share a loop exactly when two
        paths that share no link join them, so cycles that share a point form one loop, a point
        on no cycle is on no loop, and repeated links between two points count as one link. A
        point other than the first with a link to itself and on no cycle is a loop by itself. With
        tab_param_bouclage[9] equal to 1, all the points whose sup is positive form one loop from
        the start, which takes in every loop holding one of them. When the current links of the
        sub-network have no cycle (and no such start), the first point that has two or more link
        ends becomes a loop by itself.
      - The main loop is the loop with the largest sup sum, then the largest taille sum, then the
        most points; of loops tied on all three, the one with the lowest loop number (the first
        closed). When the largest sup sum is negative, or the largest taille sum among the loops
        tied on sup is, there is no main loop and nothing is added to the sub-network; nor when
        the current links of the sub-network are a single link.
      - Each point off the main loop hangs on a branch (what a depth-first walk reaches from one
        neighbour of the main loop). An available link between two points of different branches,
        or between a branch and the main loop, that is not already a current link, is a candidate;
        its gain is what it would bring onto a loop: the points (or the sum of their taille) on
        the paths from each end back to its branch's first point, each secondary loop crossed
        counting with all its points.
      - The score is the gain in points (tab_param_bouclage[7] equal to 1) or in taille (any other
        value), divided by the link's weight when tab_param_bouclage[10] is not 0. The candidate
        with the highest score is added; of equal scores, the one latest in the available arrays.
        Scores compare as doubles (-0.0 equals 0.0): a negative weight gives a negative score, a
        zero weight an infinite one for a nonzero gain, an infinite weight a zero one. A score
        that is not a number (a NaN weight, or a zero gain over a zero weight) ranks below every
        number, -inf included, and equals the other such scores. With tab_param_bouclage[10]
        equal to 0 the weights play no part in the choice; whatever their value, NaN included,
        they are only copied to the rows.
      - Before every addition the stop scenarios switched on are tested; the looping of the
        sub-network stops as soon as one of them reaches its threshold, or when no candidate is
        left.
      An available link with an end that lies in no current link of its sub-network is never added.
   3. The added links are written to the output, in the order in which they were added.

   Sums of sup and taille are taken in 64 bits: sizes near 2^31 over many points neither wrap nor
   misrank the candidates. The state of a sub-network is kept from one added link to the next and
   only what the link changes is worked out again (see Time below), and walks of any depth are made
   without recursion, so a chain of a million points is handled.
*/
#ifndef NETSTAGE2_H
#define NETSTAGE2_H

#include "netstage_platform.h"

/* The entries of tab_param_bouclage, by name. Bouclage reads NETSTAGE2_PARAM_COUNT entries; the
   table below the prototype gives what each value does. */
enum netstage2_param {
    NETSTAGE2_STOP_POINTS = 0,        /* 1: scenario 1 on, share of secured points */
    NETSTAGE2_STOP_SUP = 1,           /* 1: scenario 2 on, share of secured sup points */
    NETSTAGE2_STOP_LARGE = 2,         /* 1: scenario 3 on, share of secured large points */
    NETSTAGE2_STOP_POINTS_PCT = 3,    /* threshold of scenario 1, percent */
    NETSTAGE2_STOP_SUP_PCT = 4,       /* threshold of scenario 2, percent */
    NETSTAGE2_STOP_LARGE_PCT = 5,     /* threshold of scenario 3, percent */
    NETSTAGE2_LARGE_SIZE = 6,         /* taille from which a point is large */
    NETSTAGE2_SCORE_POINTS = 7,       /* 1: score by points secured; otherwise by taille */
    NETSTAGE2_UNUSED = 8,             /* not read */
    NETSTAGE2_SUP_ON_ONE_LOOP = 9,    /* 1: the points whose sup is positive start on one loop */
    NETSTAGE2_PER_WEIGHT = 10,        /* not 0: the score is divided by the link's weight */
    NETSTAGE2_STOP_TAILLE = 11,       /* 1: scenario 4 on, share of secured taille */
    NETSTAGE2_STOP_TAILLE_PCT = 12,   /* threshold of scenario 4, percent */
    NETSTAGE2_PARAM_COUNT = 13        /* entries the host provides */
};

/* Room the host gives each of Bouclage's three output arrays: nb_ar_disp entries (0 when
   nb_ar_disp is 0 or less), since every available link is added at most once. */
static inline int netstage2_bouclage_room(int nb_ar_disp) { return nb_ar_disp > 0 ? nb_ar_disp : 0; }

/* Bouclage -- add available links to the current network until its sub-networks are looped enough.

   tab_som_id              in, nb_som elements: identifier of each point.
   tab_som_sup             in, nb_som elements: sup mark of each point (1: a sup point; any positive
                           value starts on the common loop when tab_param_bouclage[9] is 1; values
                           are summed as they are).
   tab_som_tail            in, nb_som elements: size (taille) of each point.
   tab_ar_graph_cours_id1  in, nb_ar_graph_cours elements: first end of each current link.
   tab_ar_graph_cours_id2  in, nb_ar_graph_cours elements: second end of each current link.
   tab_ar_graph_cours_poi  in, nb_ar_graph_cours elements: weight of each current link; read but
                           never used in a computation.
   tab_ar_disp_id1         in, nb_ar_disp elements: first end of each available link.
   tab_ar_disp_id2         in, nb_ar_disp elements: second end of each available link.
   tab_ar_disp_poi         in, nb_ar_disp elements: weight (cost) of each available link.
   tab_ar_sortie_id1       out: first end of each added link.
   tab_ar_sortie_id2       out: second end of each added link.
   tab_ar_sortie_poi       out: weight of each added link.
                           The host allocates the three output arrays with room for
                           netstage2_bouclage_room(nb_ar_disp) entries. Row j is the j-th added
                           link, with the identifiers, orientation and weight of the available
                           link it repeats; each available link is
                           added at most once, so nb_ar_disp rows are enough. Rows are written from
                           index 0; their number is not returned, and rows past the last one written
                           keep what the host put there. Nothing is written when nb_som is 2 or less
                           or no current link has both ends among the points. To count the rows,
                           fill tab_ar_sortie_id1 with an identifier that is no point: the rows
                           written are those before the first entry that still holds it.
   tab_param_bouclage      in, at least NETSTAGE2_PARAM_COUNT (13) elements, never written: the looping parameters below.
   nb_som                  number of points.
   nb_ar_graph_cours       number of current links.
   nb_ar_disp              number of available links.

   The looping parameters. A switch is on only when its entry is exactly 1 (0, 2, -1 and any other
   value are off). Thresholds are whole percentages: a scenario that is on stops the looping once
   its share, in double precision, is not strictly below the entry divided by 100.0. A share of 0
   over 0 is not a number and counts as reached, so a scenario on a quantity the sub-network lacks
   stops it before anything is added. The shares of scenarios 1 to 3 lie in [0, 1], so for them a
   threshold of 0 or less stops at once and one above 100 only stops through 0 over 0. The share
   of scenario 4 is a plain division of taille sums: with negative taille values it can lie
   outside [0, 1], or be infinite when the sum over the sub-network is 0 (-inf is below every
   threshold). With no scenario on, a sub-network is looped until no candidate is left.

   entry  meaning
     0    switch of scenario 1: share of secured points among the points of the sub-network's graph
     1    switch of scenario 2: share of secured sup points (points whose sup is exactly 1)
     2    switch of scenario 3: share of secured large points (see entry 6)
     3    threshold of scenario 1, percent
     4    threshold of scenario 2, percent
     5    threshold of scenario 3, percent
     6    size from which a point is large: taille >= entry 6 (signed comparison)
     7    score basis: 1 counts the points a link secures, any other value the sum of their taille
     8    not read
     9    1: every point whose sup is positive starts on one common loop (so all of them count as
          secured and belong to one loop); any other value: no such start
    10    0: the score is the gain itself; any other value: the gain divided by the link's weight
          (a zero weight gives an infinite score for a positive gain, which ranks above every
          finite score, and a NaN score for a zero gain)
    11    switch of scenario 4: share of secured taille in the sum of taille of the sub-network
    12    threshold of scenario 4, percent

   Time: O(V + C) for the first analysis of sub-networks of V points and C candidates in all,
   then, per added link, the points it brings onto the main loop and the branches they hung on
   (with their links) plus the candidates touching them times log C; a call costs
   O(V + C log C) plus that work, which stays about constant per added link on networks with short
   branches. When a sup or taille is negative, or the current links of a sub-network do not join
   all its points, each added link costs a new analysis, O(V + C). Memory O(V + C).

   On 32-bit Windows, Bouclage uses the standard calling convention: its sixteen four-byte
   arguments are removed by the callee (64 bytes), and it is exported under the plain name
   "Bouclage". */
NETSTAGE_ENTRY(void) Bouclage(int* tab_som_id, int* tab_som_sup, int* tab_som_tail,
                              int* tab_ar_graph_cours_id1, int* tab_ar_graph_cours_id2,
                              double* tab_ar_graph_cours_poi, int* tab_ar_disp_id1,
                              int* tab_ar_disp_id2, double* tab_ar_disp_poi, int* tab_ar_sortie_id1,
                              int* tab_ar_sortie_id2, double* tab_ar_sortie_poi,
                              int* tab_param_bouclage, int nb_som, int nb_ar_graph_cours,
                              int nb_ar_disp);

#endif /* NETSTAGE2_H */
