/* netstage1.h -- spanning trees: component labels and Kruskal's minimum spanning tree.

   Both entry points take plain arrays owned by the host: vertex identifiers and labels are 32-bit
   signed integers, costs are 64-bit IEEE doubles. Counts are passed by value. Nothing is kept
   between calls, nothing is reported: no return value, no error code, no exception.

   Vertices are matched by identifier. When an identifier is given twice, every lookup finds the
   earlier vertex; the later one is still a vertex (it counts in nb_som and carries a label) but it
   is never the end of a link. A link with an end that is not a vertex identifier is ignored.
   A count of 0 or less means an empty array; such an array is not read.

   What the host provides: every input array holds at least as many elements as its count, and
   every output array the room given below. Nothing checks this: a count larger than its array
   makes the call read past the array, and too small an output array is written past its end. An
   array that the call does not read or write (count 0 or less, no room needed) may be null.
   Any 32-bit value is a valid identifier or label, INT_MIN and INT_MAX included, and any double a
   valid cost except where an entry point says otherwise; no value is rejected or reported.
*/
#ifndef NETSTAGE1_H
#define NETSTAGE1_H

#include "netstage_platform.h"

/* Room the host gives each of Kruskal's three output arrays: nb_som - 1 entries, none when nb_som
   is 1 or less (a forest over nb_som vertices has at most nb_som - 1 links). */
static inline int netstage1_kruskal_room(int nb_som) { return nb_som > 1 ? nb_som - 1 : 0; }

/* Kruskal -- the cheapest spanning forest over candidate links, starting from host labels.

   lis_som  in, nb_som elements: vertex identifiers.
   lis_per  in, nb_som elements: initial component label of each vertex. Vertices with equal labels
            count as already connected; the tree only joins different labels. When two components
            merge, the merged one carries the larger label (signed comparison).
   res1     out: first end of each tree link (as given in som1).
   res2     out: second end of each tree link (as given in som2).
   respoi   out: cost of each tree link.
            The host allocates res1, res2 and respoi with room for netstage1_kruskal_room(nb_som)
            entries. Entries are written from index 0, one per accepted link, at most nb_som-1 of
            them; the number written is not returned and entries past the last one written keep
            what the host put there. To count the rows, fill res1 with an identifier that is no
            vertex: the rows written are those before the first entry that still holds it.
   som1     in, nb_are elements: first end of each candidate link.
   som2     in, nb_are elements: second end of each candidate link.
   poids    in, nb_are elements: cost of each candidate link.
   nb_som   number of vertices.
   nb_are   number of candidate links.

   The candidates are taken by ascending cost, links of equal cost in their input order (-0.0 and
   0.0 are equal costs). A candidate is accepted when its ends carry different labels, and the
   search stops once nb_som-1 links are accepted. Rows therefore come out in ascending cost, each
   link in its input orientation. Self-links, repeats of accepted links and links inside one label
   are never written. A candidate whose cost is NaN (of any sign or payload) cannot be ranked and
   is ignored, like a link with an unknown end; infinite and negative costs rank as the numbers
   they are (-inf first, +inf last), and a row carries its cost bit for bit. Nothing is written
   when nb_som is 1 or less, when nb_are is 0 or less, or when no candidate joins two labels.
   lis_som, lis_per, som1, som2 and poids are not written.
   Time: O(A log A + V) for V vertices and A candidate links; memory O(V + A). */
NETSTAGE_ENTRY(void) Kruskal(int* lis_som, int* lis_per, int* res1, int* res2, double* respoi,
                             int* som1, int* som2, double* poids, int nb_som, int nb_are);

/* PreKruskal -- label every vertex with its connected component.

   lis_som  in, nb_som elements: vertex identifiers; written back with the same values.
   lis_per  out, nb_som elements (input values not read): lis_per[k] becomes the largest identifier
            (signed comparison) among the vertices of the connected component of vertex k in the
            graph of the links whose two ends are vertices. A vertex on no such link gets its own
            identifier; a repeated identifier shares the label of its first occurrence.
   som1     in, nb_are elements: first end of each link.
   som2     in, nb_are elements: second end of each link.
   poids    in, nb_are elements: cost of each link; not read (costs do not change components, so
            NaN and infinite costs join vertices like any other) and may be null.
   nb_som   number of vertices.
   nb_are   number of links.

   With nb_som 0 or less there is no vertex and nothing is written. som1, som2 and poids are
   never written. The labels have exactly the form that Kruskal reads from lis_per.
   Time: O(V + A) for V vertices and A links (near-linear union-find); memory O(V). */
NETSTAGE_ENTRY(void) PreKruskal(int* lis_som, int* lis_per, int* som1, int* som2, double* poids,
                                int nb_som, int nb_are);

#endif /* NETSTAGE1_H */
