// rules.h -- what a point, a link and a demand may hold, whatever they come from: CSV files, GIS
// layers or a host's tables. One table names each column, its kind, what it allows and its check;
// every reader reads each field through it and only puts its place in front of the message
// ("FILE:3:2: ", "FILE: layer 'points', feature 2: ", "SOURCE: points row 3 (index 2), column sup: ").
#pragma once

#include "inputs/network.h"
#include "base/cost_sum.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace netplan::rules {

// How a column's value is read: a whole number of 32 bits, a double, or free text.
enum class Kind { whole, number, text };

// A value rule: why an otherwise well-formed value is refused ("is negative"), or nothing.
using WholeRule = std::optional<std::string> (*)(int);
using NumberRule = std::optional<std::string> (*)(double);

struct Column {
    const char* name;
    Kind kind;
    bool required;          // optional: the point's lon, lat and name
    const char* allowed;    // what it allows, as every message says it
    WholeRule whole = nullptr;
    NumberRule number = nullptr;
};

std::optional<std::string> sup(int v);        // 0, or 1 for a hub
std::optional<std::string> taille(int v);     // 0 or more
std::optional<std::string> built(int v);      // 0 (a candidate) or 1 (existing)
std::optional<std::string> cost(double v);    // finite, 0 or more
std::optional<std::string> volume(double v);   // finite, 0 or more
std::optional<std::string> longitude(double v);  // -180 .. 180 degrees
std::optional<std::string> latitude(double v);   // -90 .. 90 degrees

inline constexpr const char* kIdAllowed = "a whole number from -2147483648 to 2147483647";
inline constexpr const char* kCostAllowed = "a finite number, 0 or more";
inline constexpr const char* kVolumeAllowed = "a finite number, 0 or more; 1 when the column is left out";
inline constexpr const char* kLonAllowed = "degrees of longitude, -180 to 180";
inline constexpr const char* kLatAllowed = "degrees of latitude, -90 to 90";

// The columns of each table, in the order every reader checks a row's fields.
enum PointColumn { kId, kSup, kTaille, kLon, kLat, kName };
inline constexpr std::array<Column, 6> kPoints{{
    {"id", Kind::whole, true, kIdAllowed},
    {"sup", Kind::whole, true, "0 or 1, 1 for a hub", sup},
    {"taille", Kind::whole, true, "a whole number, 0 or more, up to 2147483647", taille},
    {"lon", Kind::number, false, kLonAllowed, nullptr, longitude},
    {"lat", Kind::number, false, kLatAllowed, nullptr, latitude},
    {"name", Kind::text, false, "UTF-8 text without NUL"},
}};
enum LinkColumn { kId1, kId2, kCost, kBuilt };
inline constexpr std::array<Column, 4> kLinks{{
    {"id1", Kind::whole, true, kIdAllowed},
    {"id2", Kind::whole, true, kIdAllowed},
    {"cost", Kind::number, true, kCostAllowed, nullptr, cost},
    {"built", Kind::whole, true, "0 or 1", built},
}};
enum DemandColumn { kOrigin, kDestination, kVolume };
inline constexpr std::array<Column, 3> kDemands{{
    {"origin", Kind::whole, true, kIdAllowed},
    {"destination", Kind::whole, true, kIdAllowed},
    {"volume", Kind::number, false, kVolumeAllowed, nullptr, volume},  // 1 for each without it
}};

// "id,sup,taille,lon?,lat?,name?": the columns of a table; ? marks an optional one.
template <size_t N>
std::string column_list(const std::array<Column, N>& cols) {
    std::string s;
    for (const Column& c : cols) s += std::string(s.empty() ? "" : ",") + c.name + (c.required ? "" : "?");
    return s;
}

// A field's value as its reader holds it.
struct Value {
    enum Kind {
        empty,          // an empty field, a null attribute
        text,           // text to be read as the column's kind (a CSV field, a text attribute)
        integer,        // a stored integer
        real,           // a stored real: a whole one is a whole number (a GIS REAL holding 2)
        host_float,     // a host's float: never a whole number, 2.0 included (its column is floats)
        binary,         // bytes that are no text
        text_with_nul,  // text holding a NUL character
    } kind = empty;
    std::string_view written;  // text, text_with_nul
    std::int64_t whole = 0;    // integer
    double number = 0.0;       // real, host_float

    static Value of(Kind k) {
        Value v;
        v.kind = k;
        return v;
    }
    static Value of_text(std::string_view t) { return {text, t}; }
    static Value of_integer(std::int64_t v) { return {integer, {}, v}; }
    static Value of_real(double v) { return {real, {}, 0, v}; }
    static Value of_host_float(double v) { return {host_float, {}, 0, v}; }
};

// The value of column c, read by its kind and checked by its rule; on refusal, the message without
// its place, naming the column and the value and saying what is allowed:
// "sup '2' is not 0 or 1 (allowed: 0 or 1, 1 for a hub)".
std::optional<std::string> read(const Column& c, const Value& v, int& out);
std::optional<std::string> read(const Column& c, const Value& v, double& out);

// The common case of read() on a text, inline: true when `text` is a number of the column's kind
// in full (digits in the 32-bit range; a decimal) that its rule allows, then in `out`. When false,
// read() says why.
inline bool read_plain(const Column& c, std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return p == end && ec == std::errc() && !text.empty() && (!c.whole || !c.whole(out));
}
inline bool read_plain(const Column& c, std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return p == end && ec == std::errc() && !text.empty() && (!c.number || !c.number(out));
}
std::optional<std::string> read(const Column& c, const Value& v, std::string& out);

// "NAME 'WRITTEN' FAULT (allowed: ALLOWED)"; the value is left out when it is empty, binary or
// not UTF-8 (its bytes would garble a terminal).
std::string refused(const Column& c, const Value& v, std::string_view fault, std::string_view allowed);

// The whole-input rule on point ids: each once. The places are the reader's (a line, a feature
// id, a row). Ids that come in steps of one (most inputs number their points) are kept in a plain
// array by id; others in an open-addressing table, at most half full, which settle() turns into
// such an array when the ids are of a compact range. A settled array answers contains() from one
// bit an id, which stays in cache for lookups in any order.
class PointIds {
public:
    // Adds id, first seen at `place` (0 or more); when it was seen before, the place of its first.
    std::optional<long long> add(int id, long long place);
    bool contains(int id) const {
        if (!present_.empty()) {
            const std::uint64_t at = static_cast<std::uint64_t>(static_cast<std::int64_t>(id) - low_);
            return at < present_.size() * 64 && (present_[at / 64] >> (at % 64) & 1);
        }
        if (by_id_) {
            const std::uint64_t at = static_cast<std::uint64_t>(static_cast<std::int64_t>(id) - low_);
            return at < ids_.size() && ids_[at] != 0;
        }
        return slots_[find(id)].place != 0;
    }
    void settle();  // after the last add, for faster lookups

private:
    struct Slot {
        std::int32_t id = 0;
        std::uint32_t place = 0;  // the place + 1; 0: free; kFar: in far_
    };
    static constexpr std::uint32_t kFar = 0xFFFFFFFF;
    std::uint32_t stored(int id, long long place);  // a place as a slot holds it
    long long place_of(int id, std::uint32_t stored) const;
    size_t find(int id) const;  // the slot of id, or the free slot where it would go
    void rehash(size_t slots);
    void to_table();
    void to_ids();  // by id, when the ids are of a compact range
    bool by_id_ = true;
    std::int64_t low_ = 0;             // by id: ids_[id - low_] is the stored place of id
    std::vector<std::uint32_t> ids_;   // by id
    std::vector<std::uint64_t> present_;  // once settled by id: bit id - low_ for each id
    std::vector<Slot> slots_;          // else: a power of two of them
    size_t size_ = 0;
    std::unordered_map<int, long long> far_;  // the places too large for a slot
};

// The message for a repeated id; `first` says where the first is ("on line 2").
std::string repeated(const Value& id, const std::string& first);

// Every cost of the links, summed exactly (as the summary sums them) as each is read: refused once
// the exact sum rounds beyond the largest double, so that any sum of some of them, and any path, is
// finite. The running double total is a cheap bound: it is within a factor 1 + 2^-22 of the exact
// sum, so below half the largest double the exact sum is surely finite and need not be rounded.
// Every link counts, whatever its ends: links left out too.
class CostTotal {
public:
    // The message for a cost (allowed by cost()) that takes the sum beyond, or nothing.
    std::optional<std::string> add(double cost, const Value& written);
    bool fits(double cost);  // false once the sum is beyond

    // The same, with the exact sum made only once the running total reaches half the largest
    // double: then earlier(CostSum&) adds to it every cost given before. One object takes its
    // costs in one of the two forms.
    template <class Earlier>
    std::optional<std::string> add(double cost, const Value& written, Earlier&& earlier) {
        if (fits(cost, earlier)) return std::nullopt;
        return beyond(written);
    }
    template <class Earlier>
    bool fits(double cost, Earlier&& earlier) {
        bound_ += cost;  // costs are 0 or more: the sum only grows
        if (bound_ < kSafe) return true;
        if (!exact_from_start_) {
            earlier(exact_);
            exact_from_start_ = true;
        }
        exact_.add(cost);
        return std::isfinite(exact_.value());
    }

private:
    static std::string beyond(const Value& written);
    static constexpr double kSafe = std::numeric_limits<double>::max() / 2;
    CostSum exact_;
    bool exact_from_start_ = false;  // exact_ holds every cost given
    double bound_ = 0.0;
};

inline constexpr const char* kCostTotalFault = "the sum of the costs beyond the largest double, about 1.8e308";
inline constexpr const char* kCostTotalAllowed = "all costs together must stay finite";

// Every volume of the demands summed as each is read: refused once the total passes kMaxVolume, so
// that the failure analysis counts every sum of them exactly. Every demand counts, left out or not.
inline constexpr double kMaxVolume = 1e30;
class VolumeTotal {
public:
    std::optional<std::string> add(double volume, const Value& written);

private:
    double total_ = 0.0;
};

// The cost rule once a caller has made the candidate links from the points: the message when the
// built links and the candidates of `in` together take the sum beyond the largest double.
std::optional<std::string> made_candidates_total(const Input& in);

// The phrase for an input without any point.
inline constexpr const char* kNoPoint = "holds no point (allowed: at least one point)";

// The phrases for a pair of columns of which only one is given.
inline constexpr const char* kLonLatTogether = "lon and lat come together: one of them is missing";
inline constexpr const char* kIdsTogether = "id1 and id2 come together: one of them is missing";

}  // namespace netplan::rules
