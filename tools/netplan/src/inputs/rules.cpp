#include "inputs/rules.h"

#include "inputs/fields.h"
#include "base/utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace netplan::rules {

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min(), kMax = std::numeric_limits<std::int32_t>::max();

std::string shortest(double v) {
    char b[32];
    auto [p, ec] = std::to_chars(b, b + sizeof b, v);
    return std::string(b, ec == std::errc() ? p : b);
}

// A value as a message quotes it; nothing for one that would garble a terminal.
std::optional<std::string> written(const Value& v) {
    switch (v.kind) {
    case Value::text: {
        if (!is_printable(v.written)) return std::nullopt;
        return std::string(v.written);
    }
    case Value::integer: return std::to_string(v.whole);
    case Value::real: return shortest(v.number);
    case Value::host_float: {  // as the host shows a float: 2.0, not 2
        std::string s = shortest(v.number);
        if (std::isfinite(v.number) && s.find_first_of(".e") == std::string::npos) s += ".0";
        return s;
    }
    default: return std::nullopt;
    }
}

bool is_empty(const Value& v) { return v.kind == Value::empty || (v.kind == Value::text && v.written.empty()); }

// Why v is no whole number of 32 bits, or nothing (then `out` holds it).
std::optional<std::string> whole_of(const Value& v, int& out) {
    if (is_empty(v)) return "is empty";
    switch (v.kind) {
    case Value::text: {
        if (auto e = parse_int32(v.written, out)) return e->fault;
        return std::nullopt;
    }
    case Value::integer:
        if (v.whole < kMin || v.whole > kMax) return "is out of range";
        out = static_cast<int>(v.whole);
        return std::nullopt;
    case Value::real:
    case Value::host_float:
        // Beyond the range however large, as a text beyond every double is (1e999).
        if (std::isnan(v.number)) return "is not a whole number";
        if (v.number < static_cast<double>(kMin) || v.number > static_cast<double>(kMax)) return "is out of range";
        if (v.number != std::trunc(v.number)) return "is not a whole number";
        if (v.kind == Value::host_float) return "is a float, not an integer";
        out = static_cast<int>(v.number);
        return std::nullopt;
    default: return "is not a whole number";
    }
}

// Why v is no number, or nothing (then `out` holds it; NaN and infinities are numbers here, for the
// column's rule to refuse).
std::optional<std::string> number_of(const Value& v, double& out) {
    if (is_empty(v)) return "is empty";
    switch (v.kind) {
    case Value::text: {
        const char* end = v.written.data() + v.written.size();
        auto [p, ec] = std::from_chars(v.written.data(), end, out);
        if (p == end && ec == std::errc::result_out_of_range) return "is out of the range of a double";
        if (p != end || ec != std::errc()) return "is not a number";
        return std::nullopt;
    }
    case Value::integer: out = static_cast<double>(v.whole); return std::nullopt;
    case Value::real:
    case Value::host_float: out = v.number; return std::nullopt;
    default: return "is not a number";
    }
}

}  // namespace

std::optional<std::string> sup(int v) {
    if (v == 0 || v == 1) return std::nullopt;
    return "is not 0 or 1";
}

std::optional<std::string> taille(int v) {
    if (v >= 0) return std::nullopt;
    return "is negative";
}

std::optional<std::string> built(int v) {
    if (v == 0 || v == 1) return std::nullopt;
    return "is not 0 or 1";
}

std::optional<std::string> cost(double v) {
    if (std::isnan(v)) return "is NaN";
    if (std::isinf(v)) return "is infinite";
    if (v < 0) return "is negative";
    return std::nullopt;
}

std::optional<std::string> volume(double v) { return cost(v); }

std::optional<std::string> longitude(double v) {
    if (std::isnan(v)) return "is NaN";
    if (v >= -180.0 && v <= 180.0) return std::nullopt;
    return "is outside -180..180";
}

std::optional<std::string> latitude(double v) {
    if (std::isnan(v)) return "is NaN";
    if (v >= -90.0 && v <= 90.0) return std::nullopt;
    return "is outside -90..90";
}

std::string refused(const Column& c, const Value& v, std::string_view fault, std::string_view allowed) {
    std::string m = c.name;
    if (auto w = written(v)) m += " '" + *w + "'";
    return m.append(" ").append(fault).append(" (allowed: ").append(allowed).append(")");
}

std::optional<std::string> read(const Column& c, const Value& v, int& out) {
    if (v.kind == Value::text && read_plain(c, v.written, out)) return std::nullopt;
    if (auto why = whole_of(v, out)) return refused(c, v, *why, c.allowed);
    if (c.whole)
        if (auto why = c.whole(out)) return refused(c, v, *why, c.allowed);
    return std::nullopt;
}

std::optional<std::string> read(const Column& c, const Value& v, double& out) {
    if (auto why = number_of(v, out)) return refused(c, v, *why, c.allowed);
    if (c.number)
        if (auto why = c.number(out)) return refused(c, v, *why, c.allowed);
    return std::nullopt;
}

std::optional<std::string> read(const Column& c, const Value& v, std::string& out) {
    switch (v.kind) {
    case Value::empty: out.clear(); return std::nullopt;
    case Value::binary: return refused(c, v, "is binary data", c.allowed);
    case Value::text_with_nul: return refused(c, v, "holds a NUL character", c.allowed);
    case Value::text:
        if (!is_utf8(v.written)) return refused(c, v, "is not valid UTF-8", c.allowed);
        if (v.written.find('\0') != std::string_view::npos) return refused(c, Value::of(Value::text_with_nul), "holds a NUL character", c.allowed);
        out = v.written;
        return std::nullopt;
    default: out = *written(v); return std::nullopt;
    }
}

size_t PointIds::find(int id) const {
    const size_t mask = slots_.size() - 1;
    // Fibonacci hashing: ids in steps of any power of two fall far apart.
    size_t s = static_cast<size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (slots_[s].place != 0 && slots_[s].id != id) s = (s + 1) & mask;
    return s;
}

void PointIds::rehash(size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    for (const Slot& o : old)
        if (o.place != 0) slots_[find(o.id)] = o;
}

std::uint32_t PointIds::stored(int id, long long place) {
    if (place >= 0 && place < static_cast<long long>(kFar) - 1) return static_cast<std::uint32_t>(place + 1);
    far_.emplace(id, place);
    return kFar;
}

long long PointIds::place_of(int id, std::uint32_t s) const { return s == kFar ? far_.at(id) : static_cast<long long>(s) - 1; }

void PointIds::to_table() {
    size_t slots = 16;
    while (slots / 2 < size_ + 1) slots *= 2;
    slots_.assign(slots, Slot{});
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] != 0) {
            const int id = static_cast<int>(low_ + static_cast<std::int64_t>(i));
            slots_[find(id)] = Slot{id, ids_[i]};
        }
    std::vector<std::uint32_t>().swap(ids_);
    by_id_ = false;
}

void PointIds::settle() {
    if (!by_id_ && size_ > 0) to_ids();
    if (!by_id_) return;
    present_.assign((ids_.size() + 63) / 64, 0);
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] != 0) present_[i / 64] |= std::uint64_t{1} << (i % 64);
}

void PointIds::to_ids() {
    std::int64_t low = std::numeric_limits<std::int64_t>::max(), high = std::numeric_limits<std::int64_t>::min();
    for (const Slot& s : slots_)
        if (s.place != 0) low = std::min<std::int64_t>(low, s.id), high = std::max<std::int64_t>(high, s.id);
    if (static_cast<std::uint64_t>(high - low) >= 2 * static_cast<std::uint64_t>(size_)) return;  // sparse
    low_ = low;
    ids_.assign(static_cast<size_t>(high - low) + 1, 0);
    for (const Slot& s : slots_)
        if (s.place != 0) ids_[static_cast<size_t>(s.id - low)] = s.place;
    std::vector<Slot>().swap(slots_);
    by_id_ = true;
}

std::optional<long long> PointIds::add(int id, long long place) {
    present_.clear();
    if (by_id_) {
        if (size_ == 0) low_ = id;
        const std::uint64_t at = static_cast<std::uint64_t>(static_cast<std::int64_t>(id) - low_);
        if (at < ids_.size()) {
            if (ids_[at] != 0) return place_of(id, ids_[at]);
            ids_[at] = stored(id, place);
            ++size_;
            return std::nullopt;
        }
        if (at == ids_.size()) {
            ids_.push_back(stored(id, place));
            ++size_;
            return std::nullopt;
        }
        to_table();
    }
    if ((size_ + 1) * 2 > slots_.size()) rehash(slots_.size() * 2);
    Slot& s = slots_[find(id)];
    if (s.place != 0) return place_of(id, s.place);
    s = Slot{id, stored(id, place)};
    ++size_;
    return std::nullopt;
}

std::string repeated(const Value& id, const std::string& first) {
    return refused(kPoints[kId], id, "is repeated", "each id once; first " + first);
}

bool CostTotal::fits(double cost) {
    bound_ += cost;
    exact_.add(cost);
    exact_from_start_ = true;
    return bound_ < kSafe || std::isfinite(exact_.value());
}

std::string CostTotal::beyond(const Value& written) {
    return refused(kLinks[kCost], written, std::string("takes ") + kCostTotalFault, kCostTotalAllowed);
}

std::optional<std::string> CostTotal::add(double cost, const Value& written) {
    if (fits(cost)) return std::nullopt;
    return beyond(written);
}

std::optional<std::string> VolumeTotal::add(double volume, const Value& written) {
    total_ += volume;
    if (total_ <= kMaxVolume) return std::nullopt;
    return refused(kDemands[kVolume], written, "takes the sum of the volumes beyond 1e30",
                   "all volumes together up to 1e30");
}

std::optional<std::string> made_candidates_total(const Input& in) {
    CostTotal total;
    for (const Links* l : {&in.built, &in.candidates})
        for (double c : l->cost)
            if (!total.fits(c))
                return std::string("the candidate links made from the points take, with the built links, ") +
                       kCostTotalFault + " (allowed: " + kCostTotalAllowed +
                       "; lower --cost-fixed and --cost-per-km, or the built links' costs)";
    return std::nullopt;
}

}  // namespace netplan::rules
