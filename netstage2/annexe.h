// annexe.h -- the classes of the looping library: vertex and link lists, the point graph with its
// loops, securing analysis and stop test, and the candidate links.
#ifndef NETSTAGE2_ANNEXE_H
#define NETSTAGE2_ANNEXE_H

#include "candidats.h"
#include "graphe.h"
#include "listes.h"

#endif  // NETSTAGE2_ANNEXE_H
