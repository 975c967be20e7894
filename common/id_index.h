// id_index.h -- identifier lookup that keeps the first occurrence, in O(1) expected time.
//
// The libraries look vertices up by the host's identifier, and of two vertices with one identifier
// the earlier one is always the answer. IdIndex is an open-addressing hash table from identifier to
// the position of that first occurrence; it never grows after construction. Built over a whole
// array at once (build), it becomes a direct table when the identifiers are dense enough.
#ifndef NETSTAGE_ID_INDEX_H
#define NETSTAGE_ID_INDEX_H

#include <cstdint>
#include <vector>

namespace netstage {

class IdIndex {
public:
    // Room for `count` distinct identifiers (the table is kept at most half full).
    explicit IdIndex(std::size_t count = 0) { reset(count); }

    // Empties the index and makes room for `count` distinct identifiers.
    void reset(std::size_t count) {
        std::size_t cap = 16;
        while (cap < 2 * count) cap <<= 1;
        shift_ = 64;
        for (std::size_t c = cap; c > 1; c >>= 1) --shift_;
        slots_.assign(cap, Slot{0, -1});
        size_ = 0;
        direct_.clear();
        dense_ = false;
    }

    // Empties the index and records ids[0 .. n-1] at their positions, the first occurrence of each
    // identifier kept. When the identifiers span at most 2n + 64 values, the index is a table
    // indexed by identifier (one read per lookup, 4 bytes per value of the span); otherwise the hash
    // table. Afterwards only find, prefetch and size are used.
    void build(const std::int32_t* ids, std::size_t n) {
        if (n == 0) {
            reset(0);
            return;
        }
        std::int32_t lo = ids[0], hi = ids[0];
        for (std::size_t i = 1; i < n; ++i) {
            lo = ids[i] < lo ? ids[i] : lo;
            hi = ids[i] > hi ? ids[i] : hi;
        }
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
        if (span > 2 * static_cast<std::uint64_t>(n) + 64) {
            reset(n);
            for (std::size_t i = 0; i < n; ++i) {
                if (i + 16 < n) prefetch(ids[i + 16]);
                insert_first(ids[i], static_cast<int>(i));
            }
            return;
        }
        reset(0);
        dense_ = true;
        base_ = lo;
        direct_.assign(static_cast<std::size_t>(span), -1);
        for (std::size_t i = 0; i < n; ++i) {
            int& pos = direct_[static_cast<std::size_t>(static_cast<std::int64_t>(ids[i]) - lo)];
            if (pos < 0) {
                pos = static_cast<int>(i);
                ++size_;
            }
        }
    }

    // Records `id` at `pos` unless it is already present; returns the position now held for `id`
    // (the first one recorded).
    int insert_first(std::int32_t id, int pos) {
        std::size_t slot = home(id);
        while (slots_[slot].pos >= 0) {
            if (slots_[slot].key == id) return slots_[slot].pos;
            slot = (slot + 1) & (slots_.size() - 1);
        }
        slots_[slot] = Slot{id, pos};
        ++size_;
        return pos;
    }

    // The position recorded for `id`, or -1 when `id` was never recorded.
    int find(std::int32_t id) const {
        if (dense_) {
            const std::uint64_t o = static_cast<std::uint64_t>(static_cast<std::int64_t>(id) - base_);
            return o < direct_.size() ? direct_[static_cast<std::size_t>(o)] : -1;
        }
        std::size_t slot = home(id);
        while (slots_[slot].pos >= 0) {
            if (slots_[slot].key == id) return slots_[slot].pos;
            slot = (slot + 1) & (slots_.size() - 1);
        }
        return -1;
    }

    // A hint that `id` will be looked up soon: loads its home slot into the cache ahead of time
    // (lookups over large tables wait on memory; a loop can issue this a few lookups ahead).
    void prefetch(std::int32_t id) const {
        if (!dense_) {
            __builtin_prefetch(&slots_[home(id)]);
            return;
        }
        const std::uint64_t o = static_cast<std::uint64_t>(static_cast<std::int64_t>(id) - base_);
        if (o < direct_.size()) __builtin_prefetch(&direct_[static_cast<std::size_t>(o)]);
    }

    std::size_t size() const { return size_; }

private:
    std::size_t home(std::int32_t id) const {
        // Fibonacci hashing spreads consecutive identifiers over the whole table.
        return static_cast<std::size_t>(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 0x9E3779B97F4A7C15ull) >>
            shift_);
    }

    // An identifier and its position side by side, so that a lookup reads one cache line.
    struct Slot {
        std::int32_t key;
        int pos;
    };
    // Invariant: pos < 0 exactly in the empty slots; slots_ has a power-of-two size.
    std::vector<Slot> slots_;
    unsigned shift_ = 60;
    std::size_t size_ = 0;
    // The direct table (dense_): direct_[id - base_] is the first position of id, -1 for none.
    bool dense_ = false;
    std::int64_t base_ = 0;
    std::vector<int> direct_;
};

}  // namespace netstage

#endif  // NETSTAGE_ID_INDEX_H
