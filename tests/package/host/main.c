/* A host written in C against the installed headers: the cheapest tree of a triangle, in output
   arrays of the room the header states (the room functions of the other headers are C too). */
#include <netstage/netstage1.h>
#include <netstage/netstage2.h>
#include <netstage/netstage3.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    int som[] = {1, 2, 3}, per[] = {1, 2, 3};
    int s1[] = {1, 2, 1}, s2[] = {2, 3, 3};
    double w[] = {5.0, 1.0, 2.0};
    const int room = netstage1_kruskal_room(3);
    if (room != 2 || netstage2_bouclage_room(-1) != 0 || netstage3_dijkstra_room(3, 3, 2) != 4 ||
        NETSTAGE2_PARAM_COUNT != 13) {
        printf("unexpected room\n");
        return 1;
    }
    int* r1 = calloc((size_t)room, sizeof *r1);
    int* r2 = calloc((size_t)room, sizeof *r2);
    double* rw = calloc((size_t)room, sizeof *rw);
    if (!r1 || !r2 || !rw) return 1;
    Kruskal(som, per, r1, r2, rw, s1, s2, w, 3, 3);
    const int ok =
        r1[0] == 2 && r2[0] == 3 && rw[0] == 1.0 && r1[1] == 1 && r2[1] == 3 && rw[1] == 2.0;
    if (ok) printf("tree (%d,%d,%g) (%d,%d,%g)\n", r1[0], r2[0], rw[0], r1[1], r2[1], rw[1]);
    else printf("unexpected tree\n");
    free(r1);
    free(r2);
    free(rw);
    return ok ? 0 : 1;
}
