// indexed_heap.h -- a 4-ary min-heap of the vertices 0 .. n-1 by a double key, with decrease-key:
// each vertex is in it at most once. Equal keys come out by the smaller vertex first. Keys are
// stored beside their vertices in the heap array, which keeps the sift loops in cache.
#pragma once

#include <vector>

namespace netplan::steiner {

class IndexedHeap {
public:
    explicit IndexedHeap(int n) : at_(static_cast<std::size_t>(n), -1) {}

    bool empty() const { return heap_.empty(); }

    // Inserts x, or lowers its key; a higher key is ignored.
    void push_or_lower(int x, double key) {
        int i = at_[x];
        if (i < 0) {
            i = static_cast<int>(heap_.size());
            heap_.push_back({key, x});
        } else if (!(key < heap_[i].key)) {
            return;
        }
        up(i, {key, x});
    }

    int pop() {
        const int x = heap_[0].vertex;
        at_[x] = -1;
        const Item last = heap_.back();
        heap_.pop_back();
        if (!heap_.empty()) down(last);
        return x;
    }

private:
    struct Item {
        double key;
        int vertex;
    };
    static bool before(const Item& a, const Item& b) {
        return a.key < b.key || (a.key == b.key && a.vertex < b.vertex);
    }
    void place(int i, const Item& it) {
        heap_[i] = it;
        at_[it.vertex] = i;
    }
    void up(int i, Item it) {
        while (i > 0) {
            const int p = (i - 1) / 4;
            if (!before(it, heap_[p])) break;
            place(i, heap_[p]);
            i = p;
        }
        place(i, it);
    }
    // Sifts `it` down from the root.
    void down(Item it) {
        const int n = static_cast<int>(heap_.size());
        int i = 0;
        while (true) {
            const int c0 = 4 * i + 1;
            if (c0 >= n) break;
            int best = c0;
            for (int c = c0 + 1; c < c0 + 4 && c < n; ++c)
                if (before(heap_[c], heap_[best])) best = c;
            if (!before(heap_[best], it)) break;
            place(i, heap_[best]);
            i = best;
        }
        place(i, it);
    }

    std::vector<int> at_;  // position in heap_, -1 when not in it
    std::vector<Item> heap_;
};

}  // namespace netplan::steiner
