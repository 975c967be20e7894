// folder_name.h -- the short name of a folder as a reader knows it, for the map's title.
#pragma once

#include <string>

namespace netplan {

// The last component of `dir` once made absolute and normal: "regional" for
// "/data/examples/regional/", the current folder's own name for ".". The root gives "/".
std::string folder_name(const std::string& dir);

}  // namespace netplan
