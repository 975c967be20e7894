// parallel.h -- a loop over 0 .. n-1 cut into contiguous slices, one per thread. Each slice writes
// only its own entries, so the result is the same whatever the number of threads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace netplan {

// At most this many threads: the candidates of a million points take a few seconds on them.
constexpr unsigned kMaxThreads = 4;

template <class Slice>
void parallel_for(size_t n, Slice slice) {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min<size_t>({kMaxThreads, hw, std::max<size_t>(1, n / 4096)});
    if (threads <= 1) {
        slice(size_t{0}, n);
        return;
    }
    std::vector<std::thread> pool;
    const size_t step = (n + threads - 1) / threads;
    for (size_t t = 0; t < threads; ++t) {
        const size_t b = std::min(n, t * step), e = std::min(n, b + step);
        pool.emplace_back([=, &slice] { slice(b, e); });
    }
    for (std::thread& th : pool) th.join();
}

}  // namespace netplan
