#include "inputs/read_input.h"

#include "inputs/csv_table.h"
#include "inputs/fields.h"
#include "inputs/input_error.h"
#include "inputs/left_out.h"
#include "inputs/rules.h"
#include "inputs/utf8.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

namespace netplan {
namespace {

constexpr size_t kIgnoredColumnsShown = 5;

struct Column {
    const char* name;
    bool required;
    const char* allowed = nullptr;  // for a number column: what it allows, for the messages
};

// A header cell as it is matched: without a byte order mark or surrounding spaces, in lower case.
std::string header_name(std::string h) {
    if (h.compare(0, 3, "\xEF\xBB\xBF") == 0) h.erase(0, 3);
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!h.empty() && space(h.back())) h.pop_back();
    size_t first = 0;
    while (first < h.size() && space(h[first])) ++first;
    h.erase(0, first);
    for (char& c : h)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return h;
}

// The separators that spreadsheets write instead of commas, as a message names them.
constexpr std::pair<char, const char*> kOtherSeparators[] = {{';', "';'"}, {'\t', "tab"}, {'|', "'|'"}};

// The other separator that `field` holds, when it splits into fields at least one of which
// names one of `cols` ("id;sup;taille"); nothing otherwise.
const char* other_separator(const std::string& field, const std::vector<Column>& cols) {
    for (const auto& [sep, name] : kOtherSeparators) {
        if (field.find(sep) == std::string::npos) continue;
        for (size_t at = 0; at <= field.size();) {
            size_t end = field.find(sep, at);
            if (end == std::string::npos) end = field.size();
            const std::string part = header_name(field.substr(at, end - at));
            for (const Column& c : cols)
                if (part == c.name) return name;
            at = end + 1;
        }
    }
    return nullptr;
}

// A header cell that a message may quote: short UTF-8 text without control characters.
bool printable(const std::string& h) {
    if (h.size() > 60 || !is_utf8(h)) return false;
    return std::none_of(h.begin(), h.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The position of every expected column in the file's header (-1: absent). Header names match
// in any case, with surrounding spaces; other columns are ignored, with a warning.
class Layout {
public:
    Layout(const CsvTable& t, std::initializer_list<Column> cols, std::vector<std::string>& warnings)
        : table_(t), cols_(cols) {
        pos_.assign(cols_.size(), -1);
        std::string expected;
        for (const Column& c : cols_)
            expected += std::string(expected.empty() ? "" : ",") + c.name + (c.required ? "" : "?");
        expected = "the columns are " + expected +
                   (expected.find('?') != std::string::npos ? "; ? marks an optional one" : "");
        for (size_t h = 0; h < t.header.size(); ++h)
            if (const char* sep = other_separator(t.header[h], cols_))
                throw InputError(t.file, 1, static_cast<int>(h) + 1,
                                 std::string("the header looks ") + sep +
                                     "-separated (allowed: comma-separated fields; " + expected + ")");
        std::vector<int> ignored;  // the header cells that name no column
        for (size_t h = 0; h < t.header.size(); ++h) {
            const std::string name = header_name(t.header[h]);
            auto it = std::find_if(cols_.begin(), cols_.end(),
                                   [&](const Column& c) { return name == c.name; });
            if (it == cols_.end()) {
                ignored.push_back(static_cast<int>(h));
                continue;
            }
            int& p = pos_[it - cols_.begin()];
            if (p >= 0)
                throw InputError(t.file, 1, static_cast<int>(h) + 1,
                                 "column '" + name + "' is repeated (first as column " +
                                     std::to_string(p + 1) + ")");
            p = static_cast<int>(h);
        }
        std::string shown;  // the ignored columns by name, and by position when there are several
        for (size_t i = 0; i < ignored.size() && i < kIgnoredColumnsShown; ++i) {
            const std::string& h = t.header[ignored[i]];
            const std::string at = std::to_string(ignored[i] + 1);
            shown += i ? ", " : "";
            if (!printable(h)) shown += at;  // its bytes would garble the terminal
            else shown += "'" + h + "'" + (ignored.size() > 1 ? " (" + at + ")" : "");
        }
        if (ignored.size() > kIgnoredColumnsShown)
            shown += " and " + std::to_string(ignored.size() - kIgnoredColumnsShown) + " more";
        std::string missing;
        for (size_t c = 0; c < cols_.size(); ++c)
            if (cols_[c].required && pos_[c] < 0)
                missing += std::string(missing.empty() ? "'" : ", '") + cols_[c].name + "'";
        if (!missing.empty())
            throw InputError(t.file, 1, 0, "missing column " + missing + " (" + expected +
                                               (shown.empty() ? "" : "; the file's other columns: " + shown) + ")");
        if (!ignored.empty())
            warnings.push_back(InputError(t.file, 1, ignored[0] + 1,
                                          (ignored.size() > 1 ? "columns " : "column ") + shown +
                                              (ignored.size() > 1 ? " are" : " is") +
                                              " not netplan's and ignored (" + expected + ")")
                                   .what());
    }

    bool has(size_t c) const { return pos_[c] >= 0; }

    // Every row has exactly the header's number of fields.
    void check_width(const CsvRow& r) const {
        const size_t n = table_.header.size();
        if (r.fields.size() > n)
            throw InputError(table_.file, r.line, static_cast<int>(n) + 1,
                             "extra field: " + std::to_string(r.fields.size()) +
                                 " fields, the header has " + std::to_string(n));
        if (r.fields.size() < n) {
            const char* sep = nullptr;  // one that would split the row into the header's fields
            for (const auto& [c, name] : kOtherSeparators) {
                size_t parts = 0;
                for (const std::string& f : r.fields) parts += 1 + std::count(f.begin(), f.end(), c);
                if (!sep && parts >= n) sep = name;
            }
            throw InputError(table_.file, r.line, static_cast<int>(r.fields.size()) + 1,
                             "missing field '" + table_.header[r.fields.size()] + "': " +
                                 std::to_string(r.fields.size()) + " fields, the header has " +
                                 std::to_string(n) +
                                 (sep ? std::string("; the row looks ") + sep +
                                            "-separated (allowed: fields separated by commas)"
                                      : ""));
        }
    }

    int int32(const CsvRow& r, size_t c) const {
        int v = 0;
        if (auto e = parse_int32(field(r, c), v)) fail(r, c, e->fault + allowed(c));
        return v;
    }
    double finite(const CsvRow& r, size_t c) const {
        double v = 0.0;
        if (auto e = parse_finite(field(r, c), v)) fail(r, c, e->why + allowed(c));
        return v;
    }
    // Free text, kept as written; it must be UTF-8, as the GeoJSON and the map are.
    std::string text(const CsvRow& r, size_t c) const {
        const std::string& t = field(r, c);
        if (!is_utf8(t))  // the bytes are not echoed: the terminal would garble them
            throw InputError(table_.file, r.line, pos_[c] + 1,
                             std::string(cols_[c].name) + " is not valid UTF-8");
        if (auto why = rules::name(t))
            throw InputError(table_.file, r.line, pos_[c] + 1, std::string(cols_[c].name) + " " + *why);
        return t;
    }
    [[noreturn]] void fail(const CsvRow& r, size_t c, const std::string& why) const {
        throw InputError(table_.file, r.line, pos_[c] + 1,
                         std::string(cols_[c].name) + " '" + field(r, c) + "' " + why);
    }

private:
    const std::string& field(const CsvRow& r, size_t c) const { return r.fields[pos_[c]]; }
    std::string allowed(size_t c) const {
        return cols_[c].allowed ? std::string(" (allowed: ") + cols_[c].allowed + ")" : "";
    }
    const CsvTable& table_;
    std::vector<Column> cols_;
    std::vector<int> pos_;
};

void read_points(const CsvTable& t, Input& in, std::unordered_map<int, int>& line_of) {
    enum { ID, SUP, TAILLE, LON, LAT, NAME };
    Layout l(t, {{"id", true, rules::kIdAllowed}, {"sup", true, rules::kSupAllowed},
                 {"taille", true, rules::kTailleAllowed}, {"lon", false, rules::kLonAllowed},
                 {"lat", false, rules::kLatAllowed}, {"name", false}},
             in.warnings);
    Points& p = in.points;
    if (l.has(LON) != l.has(LAT))
        throw InputError(t.file, 1, 0, "lon and lat come together: one of them is missing");
    p.has_coordinates = l.has(LON);
    if (t.rows.empty())
        throw InputError(t.file, 1, 0, "no rows below the header: a design needs at least one point");
    for (const CsvRow& r : t.rows) {
        l.check_width(r);
        const int id = l.int32(r, ID);
        auto [it, fresh] = line_of.emplace(id, r.line);
        if (!fresh)
            l.fail(r, ID, "is repeated (first on line " + std::to_string(it->second) + ")");
        p.id.push_back(id);
        p.sup.push_back(l.int32(r, SUP));
        if (p.sup.back() != 0 && p.sup.back() != 1) l.fail(r, SUP, "is not 0 or 1 (1 marks a hub)");
        p.taille.push_back(l.int32(r, TAILLE));
        if (p.taille.back() < 0) l.fail(r, TAILLE, "is negative: a size is 0 or more");
        if (p.has_coordinates) {
            const double lon = l.finite(r, LON), lat = l.finite(r, LAT);
            if (lon < -180.0 || lon > 180.0) l.fail(r, LON, "is outside -180..180");
            if (lat < -90.0 || lat > 90.0) l.fail(r, LAT, "is outside -90..90");
            p.lon.push_back(lon);
            p.lat.push_back(lat);
        }
        if (l.has(NAME)) p.name.push_back(l.text(r, NAME));
    }
}

void read_links(const CsvTable& t, const std::unordered_map<int, int>& known, Input& in) {
    enum { ID1, ID2, COST, BUILT };
    Layout l(t, {{"id1", true, rules::kIdAllowed}, {"id2", true, rules::kIdAllowed},
                 {"cost", true, rules::kCostAllowed}, {"built", true, rules::kBuiltAllowed}},
             in.warnings);
    rules::CostTotal total;
    for (const CsvRow& r : t.rows) {
        l.check_width(r);
        const int a = l.int32(r, ID1), b = l.int32(r, ID2);
        const double cost = l.finite(r, COST);
        if (cost < 0.0) l.fail(r, COST, "is negative: a building cost is 0 or more (0: a free duct)");
        if (auto why = total.add(cost)) l.fail(r, COST, *why);
        const int built = l.int32(r, BUILT);
        if (built != 0 && built != 1) l.fail(r, BUILT, "is not 0 or 1");
        keep_link(in, known.count(a) && known.count(b), a, b, cost, built, r.line);
    }
}

void read_demands(const CsvTable& t, const std::unordered_map<int, int>& known, Input& in) {
    enum { ORIGIN, DESTINATION };
    Layout l(t, {{"origin", true, rules::kIdAllowed}, {"destination", true, rules::kIdAllowed}},
             in.warnings);
    for (const CsvRow& r : t.rows) {
        l.check_width(r);
        const int o = l.int32(r, ORIGIN), d = l.int32(r, DESTINATION);
        if (!known.count(o) || !known.count(d)) {
            note_left_out(in.dropped_demands, r.line);
            continue;
        }
        in.demands.origin.push_back(o);
        in.demands.destination.push_back(d);
    }
}

}  // namespace

Input read_input(const std::string& dir) {
    const std::filesystem::path d(dir);
    if (!std::filesystem::is_directory(d)) throw InputError(dir, 0, 0, "not a folder");
    Input in;
    std::unordered_map<int, int> line_of;  // point id -> its line in points.csv
    auto table = [&](const char* name) {
        CsvTable t = read_csv((d / name).string());
        in.files.push_back({name, t.digest});
        return t;
    };
    // Absent, not merely unreadable (a link to nowhere is read, and refused).
    auto absent = [&](const char* name) {
        std::error_code ec;
        return std::filesystem::symlink_status(d / name, ec).type() == std::filesystem::file_type::not_found;
    };
    read_points(table("points.csv"), in, line_of);
    in.has_links = !absent("links.csv");
    if (in.has_links) read_links(table("links.csv"), line_of, in);
    if (!absent("demands.csv")) read_demands(table("demands.csv"), line_of, in);
    return in;
}

}  // namespace netplan
