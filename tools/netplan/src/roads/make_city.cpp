#include "roads/make_city.h"

#include "roads/trench_costs.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace netplan {

namespace {

constexpr double kMetresPerDegree = 111'320.0;

class Builder {
public:
    explicit Builder(const CityPlan& p) : p_(p), rng_(p.seed) {
        const TrenchCosts costs = default_trench_costs();
        for (const char* c : {"primary", "secondary", "residential", "service"}) {
            out_.classes.push_back(c);
            out_.cost_per_m.push_back(*costs.of(c));
        }
        out_.file = "city";
        out_.layer = "streets";
    }
    // The crossing (i, j)'s place; one formula, so that shared vertices are the same doubles.
    double lon(double i) const { return p_.lon0 + i * p_.block_m / (kMetresPerDegree * std::cos(p_.lat0 * M_PI / 180)); }
    double lat(double j) const { return p_.lat0 + j * p_.block_m / kMetresPerDegree; }

    void line(double i0, double j0, double i1, double j1, uint32_t cls) {
        for (int k = 0; k <= p_.bends + 1; ++k) {
            const double s = double(k) / (p_.bends + 1);
            // A bend leaves the straight line a little, so that no street is only two vertices.
            const double wobble = (k > 0 && k <= p_.bends) ? 0.03 * std::sin(7.0 * (i0 + j0 + k)) : 0.0;
            const double i = i0 + s * (i1 - i0) + wobble * (j1 - j0), j = j0 + s * (j1 - j0) + wobble * (i1 - i0);
            out_.lon.push_back(k == 0 ? lon(i0) : k == p_.bends + 1 ? lon(i1) : lon(i));
            out_.lat.push_back(k == 0 ? lat(j0) : k == p_.bends + 1 ? lat(j1) : lat(j));
        }
        out_.start.push_back(out_.lon.size());
        out_.cls.push_back(cls);
        out_.fid.push_back(static_cast<long long>(out_.cls.size()));
    }

    uint32_t street_class(int k) const {
        if (p_.arterial_every <= 0 || k % p_.arterial_every != 0) return 2;
        return (k / p_.arterial_every) % 3 == 0 ? 0 : 1;
    }

    RoadLines build() {
        std::uniform_real_distribution<double> u(0, 1);
        std::vector<int> bridge;  // the columns whose street crosses the river
        for (int i = 0; i < p_.columns && int(bridge.size()) < p_.bridges; ++i)
            if (street_class(i) != 2) bridge.push_back(i);
        for (int b = 0; int(bridge.size()) < p_.bridges && b < p_.bridges; ++b)
            bridge.push_back((b + 1) * p_.columns / (p_.bridges + 1));
        auto is_bridge = [&](int i) { return std::find(bridge.begin(), bridge.end(), i) != bridge.end(); };
        for (int j = 0; j < p_.rows; ++j)
            for (int i = 0; i + 1 < p_.columns; ++i) {
                const uint32_t c = street_class(j);
                if (c == 2 && u(rng_) < p_.dead_ends) continue;
                line(i, j, i + 1, j, c);
            }
        for (int i = 0; i < p_.columns; ++i)
            for (int j = 0; j + 1 < p_.rows; ++j) {
                if (j == p_.river_row && !is_bridge(i)) continue;
                const uint32_t c = street_class(i);
                if (c == 2 && u(rng_) < p_.dead_ends) continue;
                line(i, j, i, j + 1, c);
            }
        for (int j = 0; j < p_.rows; ++j)
            for (int i = 0; i < p_.columns; ++i)
                if (u(rng_) < p_.spurs) line(i, j, i + 0.5, j + 0.5, 3);
        return std::move(out_);
    }

private:
    const CityPlan& p_;
    std::mt19937_64 rng_;
    RoadLines out_;
};

}  // namespace

RoadLines make_city(const CityPlan& plan) { return Builder(plan).build(); }

Points make_city_sites(const RoadLines& lines, int n, double max_offset_m, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<size_t> line(0, lines.size() - 1);
    std::uniform_real_distribution<double> u(0, 1), off(-max_offset_m / std::sqrt(2.0), max_offset_m / std::sqrt(2.0));
    std::uniform_int_distribution<int> taille(1, 100);
    Points p;
    p.has_coordinates = true;
    for (int k = 0; k < n; ++k) {
        const size_t l = line(rng), b = lines.start[l], v = b + size_t(u(rng) * double(lines.start[l + 1] - b - 1));
        const double s = u(rng), lat = lines.lat[v] + s * (lines.lat[v + 1] - lines.lat[v]);
        const double lon = lines.lon[v] + s * (lines.lon[v + 1] - lines.lon[v]);
        p.id.push_back(k + 1);
        p.sup.push_back(k % 100 == 0 ? 1 : 0);
        p.taille.push_back(taille(rng));
        p.lon.push_back(lon + off(rng) / (kMetresPerDegree * std::cos(lat * M_PI / 180)));
        p.lat.push_back(lat + off(rng) / kMetresPerDegree);
    }
    return p;
}

}  // namespace netplan
