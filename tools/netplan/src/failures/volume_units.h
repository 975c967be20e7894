// volume_units.h -- demand volumes as whole numbers of a decimal unit, so that sums and the
// differences taken on tree paths are exact: 0.1 + 0.2 is 0.3, in any order, and a difference that
// should be 0 is 0.
#pragma once

#include <span>

namespace netplan::failures {

using Units = __int128;

class VolumeScale {
public:
    // The fewest decimals (0 to 18) that hold every volume's shortest decimal form, fewer while the
    // total would pass 10^36 units (twice the total stays inside Units). Throws
    // std::invalid_argument when the volumes add up beyond 10^36. Volumes are finite and >= 0.
    static VolumeScale of(std::span<const double> volumes);

    int decimals() const { return decimals_; }
    // v in units of 10^-decimals: its shortest decimal form, rounded half to even past them.
    Units units(double v) const;
    // The double nearest to u units.
    double value(Units u) const;

private:
    int decimals_ = 0;
};

}  // namespace netplan::failures
