#include "reports/gpkg_rtree.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace netplan {

namespace {

using Box = std::array<float, 4>;  // minx, maxx, miny, maxy, as an R*Tree cell holds them

float down(double d) {
    float f = static_cast<float>(d);
    if (f > d) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}
float up(double d) {
    float f = static_cast<float>(d);
    if (f < d) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

// The distance along a Hilbert curve over a 2^16 x 2^16 grid of cell (x, y).
uint64_t hilbert(uint32_t x, uint32_t y) {
    uint64_t d = 0;
    for (uint32_t s = 1u << 15; s > 0; s >>= 1) {
        const uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
        d += static_cast<uint64_t>(s) * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) x = s - 1 - x, y = s - 1 - y;
            std::swap(x, y);
        }
    }
    return d;
}

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr) != SQLITE_OK) fail();
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void run(int64_t a, int64_t b) {
        sqlite3_bind_int64(s_, 1, a);
        sqlite3_bind_int64(s_, 2, b);
        step();
    }
    void run(int64_t a, const std::vector<unsigned char>& blob) {
        sqlite3_bind_int64(s_, 1, a);
        sqlite3_bind_blob(s_, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
        step();
    }
    sqlite3_stmt* get() { return s_; }
    [[noreturn]] void fail() const { throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_)); }

private:
    void step() {
        if (sqlite3_step(s_) != SQLITE_DONE) fail();
        sqlite3_reset(s_);
    }
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

std::string quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

void put_be(unsigned char* p, uint64_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k, v >>= 8) p[k] = static_cast<unsigned char>(v & 0xff);
}

struct Cell {
    int64_t id;  // a feature id in a leaf, a node number above
    Box box;
};

}  // namespace

void fill_rtree(sqlite3* db, const std::string& rtree, const Boxes& boxes) {
    if (boxes.size() == 0) return;
    // The node size SQLite chose when it made the table: the length of the root's blob.
    size_t node_bytes = 0;
    {
        Statement root(db, "SELECT length(data) FROM " + quoted(rtree + "_node") + " WHERE nodeno = 1");
        if (sqlite3_step(root.get()) != SQLITE_ROW) root.fail();
        node_bytes = static_cast<size_t>(sqlite3_column_int64(root.get(), 0));
    }
    constexpr size_t kCellBytes = 8 + 4 * 4;
    const size_t capacity = node_bytes >= 4 ? (node_bytes - 4) / kCellBytes : 0;
    if (capacity < 2) throw std::runtime_error("SQLite: the R*Tree " + rtree + " has nodes of " + std::to_string(node_bytes) + " bytes");

    // The leaves' cells in the Hilbert order of the boxes' centres over their extent.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        x0 = std::min(x0, boxes.minx[i]), x1 = std::max(x1, boxes.maxx[i]);
        y0 = std::min(y0, boxes.miny[i]), y1 = std::max(y1, boxes.maxy[i]);
    }
    const auto grid = [](double v, double lo, double hi) {
        const double t = hi > lo ? (v - lo) / (hi - lo) : 0.0;
        return static_cast<uint32_t>(std::clamp(t, 0.0, 1.0) * 65535.0);
    };
    std::vector<std::pair<uint64_t, uint32_t>> order(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        order[i] = {hilbert(grid((boxes.minx[i] + boxes.maxx[i]) / 2, x0, x1), grid((boxes.miny[i] + boxes.maxy[i]) / 2, y0, y1)),
                    static_cast<uint32_t>(i)};
    std::sort(order.begin(), order.end());
    std::vector<Cell> level(boxes.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const uint32_t i = order[k].second;
        level[k] = {boxes.id[i], {down(boxes.minx[i]), up(boxes.maxx[i]), down(boxes.miny[i]), up(boxes.maxy[i])}};
    }

    Statement node(db, "INSERT INTO " + quoted(rtree + "_node") + "(nodeno, data) VALUES (?, ?)");
    Statement root(db, "UPDATE " + quoted(rtree + "_node") + " SET data = ?2 WHERE nodeno = ?1");
    Statement rowid(db, "INSERT INTO " + quoted(rtree + "_rowid") + "(rowid, nodeno) VALUES (?, ?)");
    Statement parent(db, "INSERT INTO " + quoted(rtree + "_parent") + "(nodeno, parentnode) VALUES (?, ?)");
    std::vector<unsigned char> blob(node_bytes);
    int64_t next = 2;  // node 1 is the root
    // Each pass packs one level into nodes; the pass that makes one node makes the root.
    for (int depth = 0;; ++depth) {
        const size_t nodes = (level.size() + capacity - 1) / capacity;
        std::vector<Cell> above;
        above.reserve(nodes);
        for (size_t n = 0, from = 0; n < nodes; ++n) {
            const size_t to = (level.size() * (n + 1)) / nodes;  // the nodes share the cells evenly
            const int64_t no = nodes == 1 ? 1 : next++;
            std::fill(blob.begin(), blob.end(), 0);
            put_be(&blob[0], nodes == 1 ? static_cast<uint64_t>(depth) : 0, 2);
            put_be(&blob[2], to - from, 2);
            Box box = level[from].box;
            for (size_t c = from; c < to; ++c) {
                unsigned char* p = &blob[4 + (c - from) * kCellBytes];
                put_be(p, static_cast<uint64_t>(level[c].id), 8);
                for (int k = 0; k < 4; ++k) put_be(p + 8 + 4 * k, std::bit_cast<uint32_t>(level[c].box[k]), 4);
                box[0] = std::min(box[0], level[c].box[0]), box[1] = std::max(box[1], level[c].box[1]);
                box[2] = std::min(box[2], level[c].box[2]), box[3] = std::max(box[3], level[c].box[3]);
                if (depth == 0) rowid.run(level[c].id, no);
                else parent.run(level[c].id, no);
            }
            nodes == 1 ? root.run(1, blob) : node.run(no, blob);
            above.push_back({no, box});
            from = to;
        }
        if (nodes == 1) return;
        level = std::move(above);
    }
}

}  // namespace netplan
