// id_index.h -- identifier lookup that keeps the first occurrence, in O(1) expected time.
//
// The libraries look vertices up by the host's identifier, and of two vertices with one identifier
// the earlier one is always the answer. IdIndex is an open-addressing hash table from identifier to
// the position of that first occurrence; it never grows after construction.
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
        std::size_t slot = home(id);
        while (slots_[slot].pos >= 0) {
            if (slots_[slot].key == id) return slots_[slot].pos;
            slot = (slot + 1) & (slots_.size() - 1);
        }
        return -1;
    }

    // A hint that `id` will be looked up soon: loads its home slot into the cache ahead of time
    // (lookups over large tables wait on memory; a loop can issue this a few lookups ahead).
    void prefetch(std::int32_t id) const { __builtin_prefetch(&slots_[home(id)]); }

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
};

}  // namespace netstage

#endif  // NETSTAGE_ID_INDEX_H
