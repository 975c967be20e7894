#include "inputs/csv_table.h"

#include "inputs/csv_rows.h"

namespace netplan {
namespace {

struct Collector : CsvSink {
    CsvTable& t;
    bool header = true;
    explicit Collector(CsvTable& table) : t(table) {}
    void row(const CsvRowView& r) override {
        std::vector<std::string> fields(r.fields.begin(), r.fields.end());
        if (header) t.header = std::move(fields);
        else t.rows.push_back({r.line, std::move(fields)});
        header = false;
    }
};

}  // namespace

CsvTable read_csv(const std::string& path) {
    CsvTable t;
    t.file = path;
    Collector c(t);
    t.digest = read_csv_rows(path, c);
    return t;
}

}  // namespace netplan
