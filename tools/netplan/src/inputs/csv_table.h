// csv_table.h -- a CSV file read whole, each row with the line it starts on (inputs/csv_rows.h).
#pragma once

#include "base/sha256.h"

#include <string>
#include <vector>

namespace netplan {

struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
};

struct CsvTable {
    std::string file;                 // the path as given, for messages
    FileDigest digest;                // of the bytes read
    std::vector<std::string> header;  // the first row
    std::vector<CsvRow> rows;         // the rows after it; blank lines are skipped
};

// Reads `path` (RFC 4180 quoting, comma separator, LF or CRLF line ends, an optional UTF-8 byte
// order mark). Throws InputError when the file cannot be read, is empty, or has a malformed quote.
CsvTable read_csv(const std::string& path);

}  // namespace netplan
