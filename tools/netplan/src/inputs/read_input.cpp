#include "inputs/read_input.h"

#include "inputs/csv_rows.h"
#include "inputs/input_error.h"
#include "inputs/left_out.h"
#include "inputs/rules.h"
#include "base/utf8.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace netplan {
namespace {

constexpr size_t kIgnoredColumnsShown = 5;

using rules::Column;

// A header cell as it is matched: without a byte order mark or surrounding spaces, in lower case.
std::string header_name(std::string_view cell) {
    std::string h(cell);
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
const char* other_separator(std::string_view field, const std::vector<Column>& cols) {
    for (const auto& [sep, name] : kOtherSeparators) {
        if (field.find(sep) == std::string_view::npos) continue;
        for (size_t at = 0; at <= field.size();) {
            size_t end = field.find(sep, at);
            if (end == std::string_view::npos) end = field.size();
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
    Layout(const std::string& file, const CsvRowView& header, const std::array<Column, N>& cols,
           std::vector<std::string>& warnings)
        : file_(file), header_(header.fields.begin(), header.fields.end()), cols_(cols.begin(), cols.end()) {
        pos_.assign(cols_.size(), -1);
        std::string expected = rules::column_list(cols);
        expected = "the columns are " + expected +
                   (expected.find('?') != std::string::npos ? "; ? marks an optional one" : "");
        for (size_t h = 0; h < header_.size(); ++h)
            if (const char* sep = other_separator(header_[h], cols_))
                throw InputError(file_, 1, static_cast<int>(h) + 1,
                                 std::string("the header looks ") + sep +
                                     "-separated (allowed: comma-separated fields; " + expected + ")");
        std::vector<int> ignored;  // the header cells that name no column
        for (size_t h = 0; h < header_.size(); ++h) {
            const std::string name = header_name(header_[h]);
            auto it = std::find_if(cols_.begin(), cols_.end(),
                                   [&](const Column& c) { return name == c.name; });
            if (it == cols_.end()) {
                ignored.push_back(static_cast<int>(h));
                continue;
            }
            int& p = pos_[it - cols_.begin()];
            if (p >= 0)
                throw InputError(file_, 1, static_cast<int>(h) + 1,
                                 "column '" + name + "' is repeated (first as column " +
                                     std::to_string(p + 1) + ")");
            p = static_cast<int>(h);
        }
        std::string shown;  // the ignored columns by name, and by position when there are several
        for (size_t i = 0; i < ignored.size() && i < kIgnoredColumnsShown; ++i) {
            const std::string& h = header_[ignored[i]];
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
            throw InputError(file_, 1, 0, "missing column " + missing + " (" + expected +
                                               (shown.empty() ? "" : "; the file's other columns: " + shown) + ")");
        if (!ignored.empty())
            warnings.push_back(InputError(file_, 1, ignored[0] + 1,
                                          (ignored.size() > 1 ? "columns " : "column ") + shown +
                                              (ignored.size() > 1 ? " are" : " is") +
                                              " not netplan's and ignored (" + expected + ")")
                                   .what());
    }

    bool has(size_t c) const { return pos_[c] >= 0; }
    size_t width() const { return header_.size(); }

    // Every row has exactly the header's number of fields.
    void check_width(const CsvRowView& r) const {
        const size_t n = header_.size();
        if (r.size() == n) return;
        if (r.size() > n)
            throw InputError(file_, r.line, static_cast<int>(n) + 1,
                             "extra field: " + std::to_string(r.size()) + " fields, the header has " + std::to_string(n));
        const char* sep = nullptr;  // one that would split the row into the header's fields
        for (const auto& [c, name] : kOtherSeparators) {
            size_t parts = 0;
            for (std::string_view f : r.fields) parts += 1 + std::count(f.begin(), f.end(), c);
            if (!sep && parts >= n) sep = name;
        }
        throw InputError(file_, r.line, static_cast<int>(r.size()) + 1,
                         "missing field '" + header_[r.size()] + "': " + std::to_string(r.size()) +
                             " fields, the header has " + std::to_string(n) +
                             (sep ? std::string("; the row looks ") + sep +
                                        "-separated (allowed: fields separated by commas)"
                                  : ""));
    }

    // Field c of row r, read and checked by the column's rule.
    template <class T>
    T get(const CsvRowView& r, size_t c) const {
        T v{};
        if constexpr (!std::is_same_v<T, std::string>)
            if (rules::read_plain(cols_[c], r.fields[pos_[c]], v)) return v;
        if (auto why = rules::read(cols_[c], value(r, c), v)) fail(r, c, *why);
        return v;
    }
    rules::Value value(const CsvRowView& r, size_t c) const { return rules::Value::of_text(r.fields[pos_[c]]); }
    [[noreturn]] void fail(const CsvRowView& r, size_t c, const std::string& what) const {
        throw InputError(file_, r.line, pos_[c] + 1, what);
    }

private:
    std::string file_;
    std::vector<std::string> header_;
    std::vector<Column> cols_;
    std::vector<int> pos_;
};

// The rows of one file after its header, read into `in` as they come.
class TableSink : public CsvSink {
public:
    TableSink(const std::string& file, Input& in) : file_(file), in_(in) {}
    void expect(size_t rows) override { expected_ = rows; }
    void row(const CsvRowView& r) override {
        if (!layout_) {
            header(r);
            return;
        }
        layout_->check_width(r);
        data(*layout_, r);
    }

protected:
    virtual void header(const CsvRowView& r) = 0;
    virtual void data(const Layout& l, const CsvRowView& r) = 0;
    const std::string file_;
    Input& in_;
    size_t expected_ = 0;
    std::optional<Layout> layout_;
};

// Capacity beyond a quarter of the size is given back: the hint counts lines, not rows kept.
template <class... V>
void fit(V&... v) {
    ((v.capacity() - v.size() > v.size() / 4 ? v.shrink_to_fit() : void()), ...);
}

class PointsSink final : public TableSink {
public:
    PointsSink(const std::string& file, Input& in, rules::PointIds& ids) : TableSink(file, in), ids_(ids) {}
    void end() override {
        if (rows_ == 0) throw InputError(file_, 0, 0, rules::kNoPoint);
        Points& p = in_.points;
        fit(p.id, p.sup, p.taille, p.lon, p.lat, p.name);
    }

private:
    void header(const CsvRowView& r) override {
        using namespace rules;
        layout_.emplace(file_, r, kPoints, in_.warnings);
        const Layout& l = *layout_;
        if (l.has(kLon) != l.has(kLat)) throw InputError(file_, 1, 0, kLonLatTogether);
        Points& p = in_.points;
        p.has_coordinates = l.has(kLon);
        for (auto* v : {&p.id, &p.sup, &p.taille}) v->reserve(expected_);
        if (p.has_coordinates)
            for (auto* v : {&p.lon, &p.lat}) v->reserve(expected_);
    }
    void data(const Layout& l, const CsvRowView& r) override {
        using namespace rules;
        ++rows_;
        Points& p = in_.points;
        const int id = l.get<int>(r, kId);
        if (auto first = ids_.add(id, r.line))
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
    rules::PointIds& ids_;
    size_t rows_ = 0;
};

class LinksSink final : public TableSink {
public:
    LinksSink(const std::string& file, Input& in, const rules::PointIds& ids) : TableSink(file, in), ids_(ids) {}
    void end() override {
        for (Links* l : {&in_.built, &in_.candidates}) fit(l->a, l->b, l->cost);
    }

private:
    void header(const CsvRowView& r) override {
        layout_.emplace(file_, r, rules::kLinks, in_.warnings);
        Links& l = in_.candidates;  // most links are
        for (auto* v : {&l.a, &l.b}) v->reserve(expected_);
        l.cost.reserve(expected_);
    }
    void data(const Layout& l, const CsvRowView& r) override {
        using namespace rules;
        const int a = l.get<int>(r, kId1), b = l.get<int>(r, kId2);
        const double cost = l.get<double>(r, kCost);
        if (auto why = total_.add(cost, l.value(r, kCost), [&](CostSum& sum) { earlier(sum); }))
            l.fail(r, kCost, *why);
        const int built = l.get<int>(r, kBuilt);
        if (!keep_link(in_, ids_.contains(a) && ids_.contains(b), a, b, cost, built, r.line))
            left_out_.push_back(cost);
    }
    // Every cost of the rows before: the links kept and those left out.
    void earlier(CostSum& sum) const {
        for (const Links* l : {&in_.built, &in_.candidates})
            for (double c : l->cost) sum.add(c);
        for (double c : left_out_) sum.add(c);
    }
    const rules::PointIds& ids_;
    rules::CostTotal total_;
    std::vector<double> left_out_;  // the costs of the links left out
};

class DemandsSink final : public TableSink {
public:
    DemandsSink(const std::string& file, Input& in, const rules::PointIds& ids) : TableSink(file, in), ids_(ids) {}
    void end() override {
        Demands& d = in_.demands;
        fit(d.origin, d.destination, d.volume);
    }

private:
    void header(const CsvRowView& r) override {
        layout_.emplace(file_, r, rules::kDemands, in_.warnings);
        Demands& d = in_.demands;
        for (auto* v : {&d.origin, &d.destination}) v->reserve(expected_);
        if (layout_->has(rules::kVolume)) d.volume.reserve(expected_);
    }
    void data(const Layout& l, const CsvRowView& r) override {
        using namespace rules;
        const int o = l.get<int>(r, kOrigin), d = l.get<int>(r, kDestination);
        const double v = l.has(kVolume) ? l.get<double>(r, kVolume) : 1.0;
        if (l.has(kVolume))
            if (auto why = total_.add(v, l.value(r, kVolume))) l.fail(r, kVolume, *why);
        if (!ids_.contains(o) || !ids_.contains(d)) {
            note_left_out(in_.dropped_demands, r.line);
            return;
        }
        in_.demands.origin.push_back(o);
        in_.demands.destination.push_back(d);
        if (l.has(kVolume)) in_.demands.volume.push_back(v);
    }
    const rules::PointIds& ids_;
    rules::VolumeTotal total_;
};

}  // namespace

Input read_input(const std::string& dir) {
    const std::filesystem::path d(dir);
    if (!std::filesystem::is_directory(d)) throw InputError(dir, 0, 0, "not a folder");
    Input in;
    rules::PointIds ids;  // of points.csv, by line
    auto read = [&](const char* name, auto&& sink) {
        in.files.push_back({name, read_csv_rows((d / name).string(), sink)});
    };
    // Absent, not merely unreadable (a link to nowhere is read, and refused).
    auto absent = [&](const char* name) {
        std::error_code ec;
        return std::filesystem::symlink_status(d / name, ec).type() == std::filesystem::file_type::not_found;
    };
    read("points.csv", PointsSink((d / "points.csv").string(), in, ids));
    ids.settle();
    in.has_links = !absent("links.csv");
    if (in.has_links) read("links.csv", LinksSink((d / "links.csv").string(), in, ids));
    if (!absent("demands.csv")) read("demands.csv", DemandsSink((d / "demands.csv").string(), in, ids));
    return in;
}

}  // namespace netplan
