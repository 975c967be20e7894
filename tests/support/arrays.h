// arrays.h -- host arrays as the tests see them: sentinel values before a call, and bitwise
// comparison after it.
//
// An entry point writes its rows from index 0 and leaves the entries past the last row it wrote as
// the host filled them. The tests fill output arrays with sentinels that no entry point writes (a
// distinct integer and a distinct NaN payload per index), and compare whole arrays bit for bit, so
// that -0.0 against 0.0, two NaN payloads, or a stray write past the rows all show.
#ifndef NETSTAGE_TEST_ARRAYS_H
#define NETSTAGE_TEST_ARRAYS_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

namespace netstage::test {

inline int sentinelle_id(std::size_t i) { return -777000 - static_cast<int>(i); }
inline double sentinelle_poids(std::size_t i) {
    return std::bit_cast<double>(0x7FF8DEAD00000000ull | static_cast<std::uint64_t>(i));
}

inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }
inline std::uint64_t bits(int v) { return static_cast<std::uint32_t>(v); }

inline bool est_sentinelle(double v, std::size_t i) { return bits(v) == bits(sentinelle_poids(i)); }

// The rows an entry point wrote, counted as every host counts them: the first output column was
// filled with identifiers that are no point, and the rows written are those before the first entry
// that still holds its filling. `absent` is that identifier; without it, entry i holds
// sentinelle_id(i).
inline std::size_t rows_written(const std::vector<int>& first_column, int absent) {
    std::size_t k = 0;
    while (k < first_column.size() && first_column[k] != absent) ++k;
    return k;
}
inline std::size_t rows_written(const std::vector<int>& first_column) {
    std::size_t k = 0;
    while (k < first_column.size() && first_column[k] != sentinelle_id(k)) ++k;
    return k;
}

// True when a and b hold the same elements bit for bit; otherwise writes the first difference.
template <class T>
bool compare(std::ostringstream& out, const char* nom, const std::vector<T>& a,
             const std::vector<T>& b) {
    if (a.size() != b.size()) {
        out << nom << ": " << a.size() << " elements vs " << b.size();
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (bits(a[i]) != bits(b[i])) {
            out << nom << "[" << i << "]: " << a[i] << " (0x" << std::hex << bits(a[i]) << ") vs "
                << std::dec << b[i] << " (0x" << std::hex << bits(b[i]) << std::dec << ")";
            return false;
        }
    }
    return true;
}

}  // namespace netstage::test

#endif  // NETSTAGE_TEST_ARRAYS_H
