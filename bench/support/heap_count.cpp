// heap_count.cpp -- operator new and delete that keep the heap in use and its peak.
#include "heap_count.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Evaluated once, at start-up; any value whose first character is '1' turns counting on, and an
// unset variable leaves it off.
const bool g_counting = [] {
    const char* v = std::getenv("NETSTAGE_BENCH_HEAP");
    return v != nullptr && v[0] == '1';
}();
std::atomic<std::int64_t> g_in_use{0};
std::atomic<std::int64_t> g_peak{0};

void* allocate(std::size_t n) {
    // malloc(0) may return null, which the next line would take for exhaustion, so a zero-byte
    // request asks for 1.
    void* p = std::malloc(n != 0 ? n : 1);
    if (p == nullptr) throw std::bad_alloc();
    if (!g_counting) return p;
    // Adds the block's usable size, not n, because release can get that same figure back from the
    // pointer alone.
    const std::int64_t now = g_in_use += static_cast<std::int64_t>(malloc_usable_size(p));
    std::int64_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak: with now 500 and peak 400, if another thread stores 600
    // first, the loop ends and 600 stays.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void release(void* p) noexcept {
    if (p == nullptr) return;
    // The size has to be read before free, while the block is still valid.
    if (g_counting) g_in_use -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace netstage::bench {

bool heap_counting() { return g_counting; }
std::int64_t heap_in_use() { return g_in_use.load(); }
void heap_reset_peak() { g_peak = g_in_use.load(); }
std::int64_t heap_peak() { return g_peak.load(); }

}  // namespace netstage::bench
