// heap_count.h -- the peak heap of one benchmarked call.
//
// A benchmark program that links heap_count.cpp counts every operator new and delete (the
// libraries' allocations included) when NETSTAGE_BENCH_HEAP=1 is in the environment. Counting
// slows allocation-heavy code, so times are taken from runs without it.
#ifndef NETSTAGE_BENCH_HEAP_COUNT_H
#define NETSTAGE_BENCH_HEAP_COUNT_H

#include <cstdint>

namespace netstage::bench {

// True when NETSTAGE_BENCH_HEAP=1: the counters below move only then.
bool heap_counting();
// Bytes now allocated through operator new.
std::int64_t heap_in_use();
// Starts a new peak at what is in use now.
void heap_reset_peak();
// The largest heap_in_use() since the last heap_reset_peak().
std::int64_t heap_peak();

// Runs f() and returns the largest heap in use during it above what was in use before it.
template <class F>
std::int64_t heap_peak_of(F&& f) {
    const std::int64_t before = heap_in_use();
    heap_reset_peak();
    f();
    return heap_peak() - before;
}

}  // namespace netstage::bench

#endif  // NETSTAGE_BENCH_HEAP_COUNT_H
