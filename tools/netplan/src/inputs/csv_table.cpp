#include "inputs/csv_table.h"

#include "inputs/input_error.h"

#include <csv.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace netplan {
namespace {

struct Collector {
    std::vector<CsvRow> rows;
    CsvRow current;
    int line = 0;  // the line being fed

    static void on_field(void* s, size_t len, void* data) {
        auto* c = static_cast<Collector*>(data);
        if (c->current.fields.empty()) c->current.line = c->line;
        c->current.fields.emplace_back(s ? static_cast<const char*>(s) : "", s ? len : 0);
    }
    static void on_row(int, void* data) {
        auto* c = static_cast<Collector*>(data);
        c->rows.push_back(std::move(c->current));
        c->current = CsvRow{};
    }
};

}  // namespace

CsvTable read_csv(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(path, 0, 0, std::string("cannot open: ") + std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw InputError(path, 0, 0, "cannot read the file");
    const FileDigest digest{text.size(), sha256_hex(text)};
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        throw InputError(path, 0, 0, "cannot start the CSV parser");
    std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, csv_free);

    // Fed one line at a time so that every row knows the line it starts on.
    Collector c;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        ++c.line;
        if (csv_parse(&parser, text.data() + at, end - at, Collector::on_field, Collector::on_row,
                      &c) != end - at)
            throw InputError(path, c.line, static_cast<int>(c.current.fields.size()) + 1,
                             std::string("malformed CSV: ") + csv_strerror(csv_error(&parser)));
        at = end;
    }
    if (csv_fini(&parser, Collector::on_field, Collector::on_row, &c) != 0)
        throw InputError(path, c.line, static_cast<int>(c.current.fields.size()) + 1,
                         "malformed CSV: a quoted field is not closed");

    CsvTable t;
    t.file = path;
    t.digest = digest;
    if (c.rows.empty()) throw InputError(path, 1, 0, "empty file: expected a header row");
    t.header = std::move(c.rows.front().fields);
    c.rows.erase(c.rows.begin());
    t.rows = std::move(c.rows);
    return t;
}

}  // namespace netplan
