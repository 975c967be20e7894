// read_host_tables.h -- a host's tables (inputs/host_tables.h) as the design input, checked.
#pragma once

#include "inputs/host_tables.h"
#include "inputs/network.h"

#include <string>

namespace netplan {

// The rows under the input rules of every reader (inputs/rules.h), giving what the CSV reader
// gives for the same rows: links and demands naming an unknown point and links from a point to
// itself left out and counted, with their rows (from 1) in Dropped::first_lines; the host's other
// columns in Input::warnings; the lines of links that are not straight. Throws InputError at the
// first fault, its message starting "SOURCE: points row 3 (index 2), column sup: " (SOURCE left
// out when ""): a required column missing (empty while the table has rows), columns of different
// lengths, lon without lat, a line of fewer than two vertices or with a vertex off the globe, lines
// for points without coordinates, and every fault the rules name. Without t.links, has_links is
// false and the caller makes candidate links from the points.
Input read_host_tables(const HostTables& t, const std::string& source);

}  // namespace netplan
