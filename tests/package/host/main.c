/* A host written in C against the installed headers: the cheapest tree of a triangle. */
#include <netstage/netstage1.h>
#include <stdio.h>

int main(void) {
    int som[] = {1, 2, 3}, per[] = {1, 2, 3};
    int s1[] = {1, 2, 1}, s2[] = {2, 3, 3};
    double w[] = {5.0, 1.0, 2.0};
    int r1[2] = {0, 0}, r2[2] = {0, 0};
    double rw[2] = {0.0, 0.0};
    Kruskal(som, per, r1, r2, rw, s1, s2, w, 3, 3);
    if (r1[0] != 2 || r2[0] != 3 || rw[0] != 1.0 || r1[1] != 1 || r2[1] != 3 || rw[1] != 2.0) {
        printf("unexpected tree\n");
        return 1;
    }
    printf("tree (%d,%d,%g) (%d,%d,%g)\n", r1[0], r2[0], rw[0], r1[1], r2[1], rw[1]);
    return 0;
}
