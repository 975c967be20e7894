// parallel.h -- tasks on threads of their own: a loop over 0 .. n-1 cut into contiguous slices, one
// per thread, each writing only its own entries; and a sort. Their results are the same whatever
// the number of threads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace netplan {

// The cores this process may run on: every core of the machine, fewer when its CPU affinity
// (taskset, a container's cpuset) allows fewer.
inline unsigned available_cores() {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = std::min(cores, static_cast<unsigned>(std::max(1, CPU_COUNT(&set))));
#endif
    return cores;
}

// task(0) .. task(count - 1), each on a thread of its own (task 0 on the calling thread).
template <class Task>
void parallel_tasks(size_t count, Task task) {
    std::vector<std::thread> pool;
    for (size_t k = 1; k < count; ++k) pool.emplace_back([k, &task] { task(k); });
    if (count > 0) task(size_t{0});
    for (std::thread& th : pool) th.join();
}

// The threads for n items: the number asked for, or for 0 every available core, each with at
// least 4096 items.
inline unsigned threads_for(size_t n, unsigned threads) {
    return threads > 0 ? threads : static_cast<unsigned>(std::min<size_t>(available_cores(), std::max<size_t>(1, n / 4096)));
}

// slice(begin, end) over threads_for(n, threads) contiguous slices of 0 .. n-1.
template <class Slice>
void parallel_for(size_t n, unsigned threads, Slice slice) {
    const size_t t = threads_for(n, threads);
    if (t <= 1 || n <= 1) {
        slice(size_t{0}, n);
        return;
    }
    const size_t step = (n + t - 1) / t;
    parallel_tasks(t, [&](size_t k) {
        const size_t b = std::min(n, k * step), e = std::min(n, b + step);
        slice(b, e);
    });
}

// v sorted by less, which must be a strict total order (no two different entries equivalent), so
// that the result is the one order of v: each of threads sorts a run, then runs are merged by pairs.
template <class T, class Less>
void parallel_sort(std::vector<T>& v, Less less, unsigned threads) {
    const size_t n = v.size(), t = std::min<size_t>(threads, std::max<size_t>(1, n / 2));
    if (t <= 1) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    std::vector<size_t> cut(t + 1);  // run k is [cut[k], cut[k + 1])
    for (size_t k = 0; k <= t; ++k) cut[k] = n * k / t;
    parallel_tasks(t, [&](size_t k) { std::sort(v.begin() + cut[k], v.begin() + cut[k + 1], less); });
    std::vector<T> other(n);
    std::vector<T>*from = &v, *to = &other;
    while (cut.size() > 2) {
        const size_t runs = cut.size() - 1, merged = (runs + 1) / 2;
        parallel_tasks(merged, [&](size_t m) {
            const size_t lo = cut[2 * m], mid = cut[std::min(2 * m + 1, runs)], hi = cut[std::min(2 * m + 2, runs)];
            std::merge(from->begin() + lo, from->begin() + mid, from->begin() + mid, from->begin() + hi,
                       to->begin() + lo, less);
        });
        std::vector<size_t> next(merged + 1);
        for (size_t m = 0; m < merged; ++m) next[m] = cut[2 * m];
        next[merged] = n;
        cut.swap(next);
        std::swap(from, to);
    }
    if (from != &v) v.swap(*from);
}

}  // namespace netplan
