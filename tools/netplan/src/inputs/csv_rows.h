// csv_rows.h -- a CSV file read in pieces, row by row, with the line each row starts on: the file is
// never held whole and no row or field is allocated on its own.
#pragma once

#include "base/sha256.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace netplan {

// One row; its fields are valid only during the call that gives it.
struct CsvRowView {
    int line = 0;  // the line its first field is on, from 1
    std::span<const std::string_view> fields;
    size_t size() const { return fields.size(); }
};

// What a reader does with a file's rows.
class CsvSink {
public:
    virtual ~CsvSink() = default;
    // Before the first row: about this many rows follow (the lines of the first piece read, in
    // proportion to the file's size), for reserving room; a hint, never a limit.
    virtual void expect(size_t rows) { (void)rows; }
    virtual void row(const CsvRowView& r) = 0;  // the header first
    virtual void end() {}                       // after the last row
};

// Reads `path` (RFC 4180 quoting as libcsv's strict mode reads it, comma separator, LF or CRLF line
// ends, an optional UTF-8 byte order mark) and gives every row to `sink` in order; blank lines are
// skipped. Throws InputError when the file cannot be read, is empty, or has a malformed quote. Such
// a fault anywhere in the file comes before any InputError the sink throws: the sink's waits until
// the whole file is read, as when the file was read whole before its rows were looked at.
// `piece_bytes` is the size of the pieces read (a line longer than it is read whole).
FileDigest read_csv_rows(const std::string& path, CsvSink& sink, size_t piece_bytes = size_t{1} << 20);

}  // namespace netplan
