// The CSV reading path: rows read in pieces against the whole file fed to libcsv line by line (the
// way the rows were read before), on random texts full of quotes, spaces, tabs, carriage returns,
// blank lines, UTF-8 and NUL bytes, at piece sizes that cut lines anywhere; the point ids against a
// hash map; the cost total made exact late against one exact from the start; and the numbers of a
// large input against strtod, bit for bit.
#include "support.h"

#include "inputs/csv_rows.h"
#include "inputs/input_error.h"
#include "inputs/read_input.h"
#include "inputs/rules.h"

#include <gtest/gtest.h>

#include <climits>

#include <csv.h>

#include <bit>
#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace {

using namespace netplan_test;
using netplan::CsvRowView;
using netplan::InputError;

struct Row {
    int line;
    std::vector<std::string> fields;
    bool operator==(const Row&) const = default;
};

// The rows, or the refusal, as "line: f1|f2".
using Outcome = std::pair<std::vector<Row>, std::string>;

// The text fed whole to libcsv, one line at a time, each row with the line of its first field.
Outcome whole_file(const std::string& path, std::string text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    struct Collector {
        std::vector<Row> rows;
        Row current{0, {}};
        int line = 0;
    } c;
    auto on_field = [](void* s, size_t len, void* d) {
        auto* c = static_cast<Collector*>(d);
        if (c->current.fields.empty()) c->current.line = c->line;
        c->current.fields.emplace_back(s ? static_cast<const char*>(s) : "", s ? len : 0);
    };
    auto on_row = [](int, void* d) {
        auto* c = static_cast<Collector*>(d);
        c->rows.push_back(std::move(c->current));
        c->current = Row{0, {}};
    };
    csv_parser p;
    csv_init(&p, CSV_STRICT | CSV_STRICT_FINI);
    std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&p, csv_free);
    const auto fault = [&](const std::string& what) {
        return Outcome{{}, InputError(path, c.line, static_cast<int>(c.current.fields.size()) + 1, what).what()};
    };
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        ++c.line;
        if (csv_parse(&p, text.data() + at, end - at, on_field, on_row, &c) != end - at)
            return fault(std::string("malformed CSV: ") + csv_strerror(csv_error(&p)));
        at = end;
    }
    if (csv_fini(&p, on_field, on_row, &c) != 0) return fault("malformed CSV: a quoted field is not closed");
    if (c.rows.empty()) return {{}, InputError(path, 1, 0, "empty file: expected a header row").what()};
    return {c.rows, ""};
}

struct Collect : netplan::CsvSink {
    std::vector<Row> rows;
    void row(const CsvRowView& r) override { rows.push_back({r.line, {r.fields.begin(), r.fields.end()}}); }
};

Outcome in_pieces(const std::string& path, size_t piece) {
    Collect c;
    try {
        netplan::read_csv_rows(path, c, piece);
    } catch (const InputError& e) {
        return {{}, e.what()};
    }
    return {c.rows, ""};
}

TEST(CsvRows, AsTheWholeFileFedToLibcsv) {
    Scratch s;
    const std::string path = (s / "t.csv").string();
    std::vector<std::string> texts = {
        "", "\n\n", "\xEF\xBB\xBF", "\xEF\xBB\xBFid,sup\n1,2\n", "\xEF\xBB", "a",
        "id,sup\r\n1,2\r\n\r\n3,4", "a,b\n\"x\ny\",2\n3,4\n", "a,b\n\"x\"\"y\",2\n", "a,b\n x , y \n",
        "a,b\n\"x\" ,2\n", "a,b\nx\"y,2\n", "a,b\n\"open,2\n3,4\n", "a,b\n1,2,\n,\n", "a\tb\n1\t2\n",
        "a,b\r1,2\r3,4\n", "a,b\n\"x\"y,2\n", "\n\na,b\n\n1,2\n", "a,b\n\"\"\n\"a\r\nb\"\r\n", "a,\"b\nc\n",
    };
    std::mt19937 rng(11);
    const std::string alphabet[] = {"1", "22", "x", ",", ",", "\"", "\"\"", " ", "\t", "\r", "\n", "\n", "\r\n", "-7.5", "\xC3\xA9", std::string(1, '\0')};
    for (int t = 0; t < 3000; ++t) {
        std::string text = rng() % 10 == 0 ? "\xEF\xBB\xBF" : "";
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) text += alphabet[rng() % std::size(alphabet)];
        texts.push_back(text);
    }
    std::string big = "id,sup,taille\n";  // over several default pieces, a quoted field among them
    for (int i = 0; i < 200000; ++i) big += std::to_string(i) + (i == 150000 ? ",\"0\n\",1\n" : ",0,1\n");
    texts.push_back(big);
    for (const std::string& text : texts) {
        write(path, text);
        const Outcome want = whole_file(path, text);
        for (size_t piece : {size_t{16}, size_t{23}, size_t{1} << 20}) {
            if (text.size() > 100000 && piece < 1000) continue;
            ASSERT_EQ(in_pieces(path, piece), want) << "piece " << piece << " of " << ::testing::PrintToString(text);
        }
    }
}

// A fault the sink finds waits for the end of the file: a fault of the file itself comes first.
TEST(CsvRows, FaultsOfTheFileComeBeforeTheSinks) {
    struct Refuse : netplan::CsvSink {
        void row(const CsvRowView& r) override {
            if (r.line == 2) throw InputError("t.csv", 2, 1, "refused");
        }
    } sink;
    Scratch s;
    const std::string path = (s / "t.csv").string();
    for (const auto& [text, want] : std::vector<std::pair<std::string, std::string>>{
             {"a\n1\n2\n", "t.csv:2:1: refused"},
             {"a\n1\n\"2\n", path + ":3:1: malformed CSV: a quoted field is not closed"},
             {"a\n1\nx\"y\n", path + ":3:1: malformed CSV: error parsing data while strict checking enabled"}}) {
        write(path, text);
        try {
            netplan::read_csv_rows(path, sink);
            ADD_FAILURE() << text;
        } catch (const InputError& e) {
            EXPECT_EQ(e.what(), want);
        }
    }
}

// A folder where a file should be is refused with its place (the stream used to throw a bare
// "basic_filebuf::underflow error").
TEST(CsvRows, AFolderIsRefusedWithItsPlace) {
    Scratch s;
    fs::create_directories(s / "links.csv");
    Collect c;
    try {
        netplan::read_csv_rows((s / "links.csv").string(), c);
        ADD_FAILURE();
    } catch (const InputError& e) {
        EXPECT_EQ(e.what(), (s / "links.csv").string() + ": cannot read the file: Is a directory");
    }
}

TEST(PointIds, AsAHashMap) {
    std::mt19937 rng(5);
    std::vector<std::vector<int>> orders;
    for (int n : {1, 3, 1000}) {
        std::vector<int> up(n), down(n), strided(n), random(n), wide(n);
        for (int i = 0; i < n; ++i) {
            up[i] = i - 2, down[i] = n - i, strided[i] = i << 20, random[i] = static_cast<int>(rng());
            wide[i] = i % 2 ? std::numeric_limits<int>::max() - i : std::numeric_limits<int>::min() + i;
        }
        std::vector<int> repeats = up;  // repeats, and a gap in the steps
        repeats.insert(repeats.begin() + n / 2, {up[0], up[n / 2], up[n - 1] + 5});
        orders.insert(orders.end(), {up, down, strided, random, wide, repeats});
    }
    for (const std::vector<int>& ids : orders) {
        netplan::rules::PointIds got;
        std::unordered_map<int, long long> want;
        for (size_t i = 0; i < ids.size(); ++i) {
            const long long place = i == 1 ? 5000000000LL : static_cast<long long>(i) + 2;  // beyond 32 bits too
            auto [it, fresh] = want.emplace(ids[i], place);
            const auto first = got.add(ids[i], place);
            ASSERT_EQ(first.has_value(), !fresh) << ids[i];
            if (first) ASSERT_EQ(*first, it->second);
        }
        for (int settle = 0; settle < 2; ++settle) {
            for (int id : ids)
                for (const long long wide_probe : {(long long)id, id + 1LL, id - 1LL, (long long)~id}) {
                    if (wide_probe < INT_MIN || wide_probe > INT_MAX) continue;  // its neighbours at the ends of int
                    const int probe = static_cast<int>(wide_probe);
                    ASSERT_EQ(got.contains(probe), want.count(probe) > 0) << probe;
                }
            got.settle();
        }
        const auto again = got.add(ids[0], 1);  // adds after settle() still see the first place
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, want.at(ids[0]));
    }
}

// The total made exact only near the largest double refuses the same cost as one exact throughout.
TEST(CostTotal, ExactLateAsExactThroughout) {
    const double big = std::numeric_limits<double>::max();
    const std::vector<std::vector<double>> runs = {
        {1, 2, 3}, {big / 4, big / 4, big / 4, big / 4, 1e292, 1e292},  {big, 0, 1}, {big / 2, big / 2, 1e-300},
        {big * 0.4, 0.1, big * 0.3, big * 0.3 - 1e300, 1e292, 1e293, 1e294}, {1e308, 7e307, 9.7e306, 1e292}};
    for (const std::vector<double>& costs : runs) {
        netplan::rules::CostTotal eager, late;
        std::vector<double> seen;
        for (double c : costs) {
            const bool fits = late.fits(c, [&](netplan::CostSum& s) {
                for (double e : seen) s.add(e);
            });
            seen.push_back(c);
            ASSERT_EQ(fits, eager.fits(c)) << seen.size();
        }
    }
}

// Seeded odd decimals: leading zeros, exponents, signs, 17 digits and more, huge and tiny.
std::string odd_decimal(std::mt19937_64& rng, bool in_degrees) {
    char b[400];
    const double v = in_degrees ? std::uniform_real_distribution<double>(-90, 90)(rng)
                                : std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(rng), static_cast<int>(rng() % 1800) - 1070);
    switch (rng() % 6) {
    case 0: return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
    case 1: return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 20).ptr);
    case 2: return (v < 0 ? "-000" : "000") + std::string(b, std::to_chars(b, b + sizeof b, std::abs(v), std::chars_format::fixed, 9).ptr);
    case 3: return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 3).ptr);
    case 4: {
        std::string s(b, std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 16).ptr);
        if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
        return s;
    }
    default: return in_degrees ? "-0.0" : std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::general, 25).ptr);
    }
}

TEST(ReadInput, NumbersBitForBitAsStrtod) {
    Scratch s;
    std::mt19937_64 rng(3);
    const int n = 40000;  // several pieces of each file
    std::string points = "id,sup,taille,lon,lat\n", links = "id1,id2,cost,built\n";
    std::vector<std::string> lon, lat, cost;
    for (int i = 0; i < n; ++i) {
        lon.push_back(odd_decimal(rng, true)), lat.push_back(odd_decimal(rng, true));
        points += (i % 3 ? "" : "00") + std::to_string(i + 1) + ",0,1," + lon.back() + "," + lat.back() + "\n";
        for (int k = 0; k < 2; ++k) {
            cost.push_back(k ? odd_decimal(rng, false) : std::vector<std::string>{"4.9e-324", "2.2250738585072011e-308", "1e300", "0.1", "0.30000000000000004441", "3.14159265358979323846264338327950288", "0", "1E5"}[rng() % 8]);
            const int other = 1 + static_cast<int>((i + 1 + rng() % (n - 1)) % n);  // never i + 1
            links += std::to_string(i + 1) + "," + std::to_string(other) + "," + cost.back() + ",0\n";
        }
    }
    const fs::path dir = s / "in";
    fs::create_directories(dir);
    write(dir / "points.csv", points);
    write(dir / "links.csv", links);
    const netplan::Input in = netplan::read_input(dir.string());
    ASSERT_EQ(in.points.size(), n);
    const auto same = [](double got, const std::string& text) {
        return std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr));
    };
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(in.points.id[i], i + 1);
        ASSERT_TRUE(same(in.points.lon[i], lon[i])) << lon[i];
        ASSERT_TRUE(same(in.points.lat[i], lat[i])) << lat[i];
    }
    ASSERT_EQ(in.candidates.size(), static_cast<int>(cost.size()));
    for (size_t i = 0; i < cost.size(); ++i) ASSERT_TRUE(same(in.candidates.cost[i], cost[i])) << cost[i];
}

}  // namespace
