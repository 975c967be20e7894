#include "inputs/read_input.h"

#include "inputs/csv_table.h"
#include "inputs/input_error.h"
#include "inputs/left_out.h"
#include "inputs/rules.h"
#include "base/utf8.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

namespace netplan {
namespace {

constexpr size_t kIgnoredColumnsShown = 5;

using rules::Column;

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

// The position of every expected column in the file's header (-1: absent). Header names match
// in any case, with surrounding spaces; other columns are ignored, with a warning.
class Layout {
public:
    template <size_t N>
    Layout(const CsvTable& t, const std::array<Column, N>& cols, std::vector<std::string>& warnings)
        : table_(t), cols_(cols.begin(), cols.end()) {
        pos_.assign(cols_.size(), -1);
        std::string expected = rules::column_list(cols);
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
            if (!is_printable(h)) shown += at;  // its bytes would garble the terminal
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

    // Field c of row r, read and checked by the column's rule.
    template <class T>
    T get(const CsvRow& r, size_t c) const {
        T v{};
        if (auto why = rules::read(cols_[c], value(r, c), v)) fail(r, c, *why);
        return v;
    }
    rules::Value value(const CsvRow& r, size_t c) const { return rules::Value::of_text(field(r, c)); }
    [[noreturn]] void fail(const CsvRow& r, size_t c, const std::string& what) const {
        throw InputError(table_.file, r.line, pos_[c] + 1, what);
    }

private:
    const std::string& field(const CsvRow& r, size_t c) const { return r.fields[pos_[c]]; }
    const CsvTable& table_;
    std::vector<Column> cols_;
    std::vector<int> pos_;
};

void read_points(const CsvTable& t, Input& in, rules::PointIds& ids) {
    using namespace rules;
    Layout l(t, kPoints, in.warnings);
    Points& p = in.points;
    if (l.has(kLon) != l.has(kLat)) throw InputError(t.file, 1, 0, kLonLatTogether);
    p.has_coordinates = l.has(kLon);
    if (t.rows.empty()) throw InputError(t.file, 0, 0, kNoPoint);
    for (const CsvRow& r : t.rows) {
        l.check_width(r);
        const int id = l.get<int>(r, kId);
        if (auto first = ids.add(id, r.line))
            l.fail(r, kId, repeated(l.value(r, kId), "on line " + std::to_string(*first)));
        p.id.push_back(id);
        p.sup.push_back(l.get<int>(r, kSup));
        p.taille.push_back(l.get<int>(r, kTaille));
        if (p.has_coordinates) {
            p.lon.push_back(l.get<double>(r, kLon));
            p.lat.push_back(l.get<double>(r, kLat));
        }
        if (l.has(kName)) p.name.push_back(l.get<std::string>(r, kName));
    }
}

void read_links(const CsvTable& t, const rules::PointIds& ids, Input& in) {
    using namespace rules;
    Layout l(t, kLinks, in.warnings);
    CostTotal total;
    for (const CsvRow& r : t.rows) {
        l.check_width(r);
        const int a = l.get<int>(r, kId1), b = l.get<int>(r, kId2);
        const double cost = l.get<double>(r, kCost);
        if (auto why = total.add(cost, l.value(r, kCost))) l.fail(r, kCost, *why);
        const int built = l.get<int>(r, kBuilt);
        keep_link(in, ids.contains(a) && ids.contains(b), a, b, cost, built, r.line);
    }
}

void read_demands(const CsvTable& t, const rules::PointIds& ids, Input& in) {
    using namespace rules;
    Layout l(t, kDemands, in.warnings);
    VolumeTotal total;
    for (const CsvRow& r : t.rows) {
        l.check_width(r);
        const int o = l.get<int>(r, kOrigin), d = l.get<int>(r, kDestination);
        const double v = l.has(kVolume) ? l.get<double>(r, kVolume) : 1.0;
        if (l.has(kVolume))
            if (auto why = total.add(v, l.value(r, kVolume))) l.fail(r, kVolume, *why);
        if (!ids.contains(o) || !ids.contains(d)) {
            note_left_out(in.dropped_demands, r.line);
            continue;
        }
        in.demands.origin.push_back(o);
        in.demands.destination.push_back(d);
        if (l.has(kVolume)) in.demands.volume.push_back(v);
    }
}

}  // namespace

Input read_input(const std::string& dir) {
    const std::filesystem::path d(dir);
    if (!std::filesystem::is_directory(d)) throw InputError(dir, 0, 0, "not a folder");
    Input in;
    rules::PointIds ids;  // of points.csv, by line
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
    read_points(table("points.csv"), in, ids);
    in.has_links = !absent("links.csv");
    if (in.has_links) read_links(table("links.csv"), ids, in);
    if (!absent("demands.csv")) read_demands(table("demands.csv"), ids, in);
    return in;
}

}  // namespace netplan
