// read_host_tables.h -- a network handed over as columns (HostTables) read under the input rules
// every file reader follows.
#pragma once

#include "inputs/host_tables.h"
#include "inputs/network.h"

#include <string>

namespace netplan {

// Throws InputError naming `source` and the place ("points row 3 (index 2), column cost") at the
// first fault. Rows naming an unknown point, and links from a point to itself, are left out and
// counted as a file's are.
Input read_host_tables(const HostTables& t, const std::string& source);

}  // namespace netplan
