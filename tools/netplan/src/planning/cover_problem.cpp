#include "planning/cover_problem.h"

#include <algorithm>
#include <numeric>

namespace netplan::planning {
namespace {

enum class State { kAlive, kFixed, kDropped };

struct Row {
    std::vector<int> links;  // alive links covering it, ascending
    bool required = false;
    std::vector<std::pair<int, int64_t>> gives;  // to unsatisfied partial constraints only
    bool alive = true;
};

// The reductions' working state: rows, links and what the partial constraints still need.
class Reducer {
public:
    Reducer(const CoveringModel& m, const Targets& t, const Links& available,
            std::chrono::steady_clock::time_point give_up)
        : cost_(available.cost), give_up_(give_up) {
        const int links = available.size();
        state_.assign(links, State::kAlive);
        replaced_by_.assign(links, -1);
        PieceDemands d = piece_demands(m, t);
        rhs_ = std::move(d.rhs);
        std::vector<std::vector<int>> covered_by(m.forest.pieces());
        for (int e = 0; e < links; ++e) {
            if (e % 4096 == 0) check();
            for (int p : m.cover[e]) covered_by[p].push_back(e);
        }
        for (int p = 0; p < m.forest.pieces(); ++p) {
            if (m.forest.looped(p) || covered_by[p].empty()) continue;
            ++pieces_;
            if (!d.required[p] && d.gives[p].empty()) continue;
            Row r;
            r.required = d.required[p];
            r.gives = std::move(d.gives[p]);
            r.links = std::move(covered_by[p]);
            rows_.push_back(std::move(r));
        }
        for (int e = 0; e < links; ++e)
            if (cost_[e] < 0 && !m.cover[e].empty()) pending_.push_back(e);  // pays for itself
    }

    void run(bool reductions, std::chrono::steady_clock::time_point deadline) {
        if (!reductions) {
            fix_pending();
            strip_satisfied();
            rebuild();
            return;
        }
        for (bool changed = true; changed;) {
            changed = false;
            fix_pending();
            strip_satisfied();
            rebuild();
            for (const Row& r : rows_)
                if (r.alive && r.required && r.links.size() == 1) pending_.push_back(r.links[0]);
            if (!pending_.empty()) {
                changed = true;
                continue;
            }
            if (std::chrono::steady_clock::now() >= deadline) break;
            changed = merge_rows() || drop_dominated();
        }
    }

    CoverProblem result() const {
        CoverProblem p;
        p.pieces_before = pieces_;
        p.links_before = static_cast<int>(state_.size());
        p.merged_rows = merged_;
        p.dominated_links = dominated_;
        p.forced_links = static_cast<int>(fixed_.size());
        std::vector<int> column(state_.size(), -1);
        for (size_t e = 0; e < state_.size(); ++e)
            if (state_[e] == State::kAlive) {
                column[e] = static_cast<int>(p.column_link.size());
                p.column_link.push_back(static_cast<int>(e));
                p.cost.push_back(cost_[e]);
            }
        std::vector<int> con(rhs_.size(), -1);
        for (size_t c = 0; c < rhs_.size(); ++c)
            if (rhs_[c] > 0) {
                con[c] = static_cast<int>(p.rhs.size());
                p.rhs.push_back(rhs_[c]);
            }
        for (const Row& r : rows_) {
            if (!r.alive) continue;
            std::vector<int> cols;
            for (int e : r.links) cols.push_back(column[e]);
            if (r.required) {
                p.required.push_back(std::move(cols));
            } else {
                CoverProblem::Optional o;
                o.columns = std::move(cols);
                for (auto [c, a] : r.gives) o.gives.push_back({con[c], a});
                p.optional.push_back(std::move(o));
            }
        }
        p.stand_in.assign(state_.size(), -1);
        for (size_t e = 0; e < state_.size(); ++e) {
            int k = static_cast<int>(e);
            while (replaced_by_[k] >= 0) k = replaced_by_[k];  // each step to a better link
            p.stand_in[e] = column[k];
        }
        p.fixed = fixed_;
        std::sort(p.fixed.begin(), p.fixed.end());
        long double sum = 0;
        for (int e : p.fixed) sum += cost_[e];
        p.fixed_cost = static_cast<double>(sum);
        return p;
    }

private:
    void check() const {
        if (std::chrono::steady_clock::now() >= give_up_)
            throw TimeLimitReached("the time limit passed while the covering program was reduced");
    }

    void take(const std::vector<std::pair<int, int64_t>>& gives) {
        for (auto [c, a] : gives) rhs_[c] -= a;
    }

    void fix_pending() {
        std::vector<bool> hit(state_.size(), false);
        for (int e : pending_) {
            if (state_[e] != State::kAlive) continue;
            state_[e] = State::kFixed;
            fixed_.push_back(e);
            hit[e] = true;
        }
        pending_.clear();
        for (Row& r : rows_) {
            if (!r.alive) continue;
            if (std::any_of(r.links.begin(), r.links.end(), [&](int e) { return hit[e]; })) {
                r.alive = false;
                if (!r.required) take(r.gives);
            }
        }
    }

    // A constraint already met asks nothing more of any row.
    void strip_satisfied() {
        for (Row& r : rows_) {
            if (!r.alive || r.required) continue;
            std::erase_if(r.gives, [&](const auto& g) { return rhs_[g.first] <= 0; });
            if (r.gives.empty()) r.alive = false;
        }
    }

    // Rows keep only alive links; links covering no alive row are dropped.
    void rebuild() {
        link_rows_.assign(state_.size(), {});
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
            if (i % 4096 == 0) check();
            Row& r = rows_[i];
            if (!r.alive) continue;
            std::erase_if(r.links, [&](int e) { return state_[e] != State::kAlive; });
            for (int e : r.links) link_rows_[e].push_back(i);
        }
        for (size_t e = 0; e < state_.size(); ++e)
            if (state_[e] == State::kAlive && link_rows_[e].empty()) state_[e] = State::kDropped;
    }

    // Rows that the same links cover become one: required if any of them is (the others are then
    // covered for free), else giving the sum of their amounts.
    bool merge_rows() {
        std::vector<int> order;
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
            if (rows_[i].alive) order.push_back(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return rows_[a].links != rows_[b].links ? rows_[a].links < rows_[b].links : a < b;
        });
        bool any = false;
        check();
        for (size_t g = 0; g < order.size();) {
            size_t h = g + 1;
            while (h < order.size() && rows_[order[h]].links == rows_[order[g]].links) ++h;
            if (h - g > 1) {
                any = true;
                merged_ += static_cast<int>(h - g - 1);
                Row& keep = rows_[order[g]];
                for (size_t k = g + 1; k < h; ++k) {
                    Row& other = rows_[order[k]];
                    keep.required = keep.required || other.required;
                    keep.gives.insert(keep.gives.end(), other.gives.begin(), other.gives.end());
                    other.alive = false;
                }
                if (keep.required) {
                    take(keep.gives);
                    keep.gives.clear();
                } else {
                    std::sort(keep.gives.begin(), keep.gives.end());
                    std::vector<std::pair<int, int64_t>> sum;
                    for (auto g2 : keep.gives) {
                        if (!sum.empty() && sum.back().first == g2.first)
                            sum.back().second += g2.second;
                        else
                            sum.push_back(g2);
                    }
                    keep.gives = std::move(sum);
                }
            }
            g = h;
        }
        return any;
    }

    // k is at least as good as j: no dearer, and of equal cost covering more, or as much and first.
    bool better(int k, int j) const {
        if (cost_[k] != cost_[j]) return cost_[k] < cost_[j];
        if (link_rows_[k].size() != link_rows_[j].size())
            return link_rows_[k].size() > link_rows_[j].size();
        return k < j;
    }

    // A link whose rows a better link covers as well is never needed. The relation is a strict
    // order, so the best links of each chain stay whatever the order of the tests.
    bool drop_dominated() {
        bool any = false;
        for (size_t j = 0; j < state_.size(); ++j) {
            if (j % 1024 == 0) check();
            if (state_[j] != State::kAlive) continue;
            const std::vector<int>& rj = link_rows_[j];
            int rarest = rj[0];
            for (int r : rj)
                if (rows_[r].links.size() < rows_[rarest].links.size()) rarest = r;
            for (int k : rows_[rarest].links) {
                if (k == static_cast<int>(j) || !better(k, static_cast<int>(j))) continue;
                const std::vector<int>& rk = link_rows_[k];
                if (rk.size() < rj.size() || !std::includes(rk.begin(), rk.end(), rj.begin(), rj.end()))
                    continue;
                state_[j] = State::kDropped;
                replaced_by_[j] = k;
                ++dominated_;
                any = true;
                break;
            }
        }
        return any;
    }

    const std::vector<double>& cost_;
    std::chrono::steady_clock::time_point give_up_;
    std::vector<State> state_;
    std::vector<Row> rows_;
    std::vector<std::vector<int>> link_rows_;
    std::vector<int64_t> rhs_;
    std::vector<int> pending_, fixed_;
    std::vector<int> replaced_by_;  // per dropped link: the better link that covered its rows
    int pieces_ = 0, merged_ = 0, dominated_ = 0;
};

}  // namespace

CoverProblem reduce(const CoveringModel& m, const Targets& targets, const Links& available,
                    bool reductions, std::chrono::steady_clock::time_point deadline,
                    std::chrono::steady_clock::time_point give_up) {
    Reducer r(m, targets, available, give_up);
    r.run(reductions, deadline);
    return r.result();
}

bool satisfies(const CoverProblem& p, const std::vector<int>& columns) {
    std::vector<bool> on(p.cost.size(), false);
    for (int c : columns) on[c] = true;
    auto hit = [&](const std::vector<int>& cols) {
        return std::any_of(cols.begin(), cols.end(), [&](int c) { return on[c]; });
    };
    for (const auto& r : p.required)
        if (!hit(r)) return false;
    std::vector<int64_t> got(p.rhs.size(), 0);
    for (const auto& o : p.optional)
        if (hit(o.columns))
            for (auto [c, a] : o.gives) got[c] += a;
    for (size_t c = 0; c < p.rhs.size(); ++c)
        if (got[c] < p.rhs[c]) return false;
    return true;
}

}  // namespace netplan::planning
