// batch.h -- a seeded batch of entry-point calls whose rows are written as text.
//
// The same batch is run by the Linux libraries (rowgen) and by the 32-bit DLLs under wine (the ABI
// host); the two texts must be identical byte for byte, doubles compared by their bit patterns.
// Every output array is written in full, including the sentinel entries past the last row written.
#ifndef NETSTAGE_WINE_BATCH_H
#define NETSTAGE_WINE_BATCH_H

#include <string>

// The entry points, reached by the platform's own means (linked on Linux, resolved by name from the
// DLLs under Windows). A library that is not built has no caller and its part of the batch is skipped.
struct EntryCalls {
    void (*kruskal)(int*, int*, int*, int*, double*, int*, int*, double*, int, int) = nullptr;
    void (*prekruskal)(int*, int*, int*, int*, double*, int, int) = nullptr;
    void (*bouclage)(int*, int*, int*, int*, int*, double*, int*, int*, double*, int*, int*, double*,
                     int*, int, int, int) = nullptr;
    void (*dijkstra)(int*, int*, double*, int*, int*, int*, double*, int*, int*, int, int,
                     int) = nullptr;
};

// Runs `cases` seeded calls of every available entry point and returns their rows as text.
std::string run_batch(const EntryCalls& calls, int cases);

#endif  // NETSTAGE_WINE_BATCH_H
