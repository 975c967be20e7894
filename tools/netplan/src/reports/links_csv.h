// links_csv.h -- a links.csv as `netplan design` reads it: the input's built links and the
// candidate links, as `netplan candidates` writes them and design's candidates.csv keeps them.
#pragma once

#include "inputs/network.h"

#include <cstdio>
#include <string>

namespace netplan {

// id1,id2,cost,built: the built links first (built 1), then the candidates (built 0), each cost in
// the shortest text that reads back as the same double.
std::string links_csv(const Links& built, const Links& candidates);
// The same text written to f as it is made; false (errno set) when the stream fails.
bool put_links_csv(std::FILE* f, const Links& built, const Links& candidates);

}  // namespace netplan
