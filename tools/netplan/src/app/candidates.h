// candidates.h -- `netplan candidates INPUT --out links.csv`: candidate links made from the points'
// coordinates, written as a links.csv that `netplan design` reads.
#pragma once

#include "app/gis_options.h"

#include <cstdio>
#include <string>

namespace CLI {
class App;
}

namespace netplan {

struct CandidatesRequest {
    std::string input, out_file;
    bool overwrite = false;  // replace an existing regular file --out names
    GisOptions gis;
};

// Adds the subcommand and its options to `app`.
CLI::App* add_candidates_command(CLI::App& app, CandidatesRequest& r);

// links.csv (id1,id2,cost,built): the input's built links first (built 1), then the candidates
// (built 0). Written whole or not at all, through a new temporary file beside it. Returns the exit
// status: 0, 1 on bad input or a failure to write, 2 when --out may not be written (see
// unsafe_out_file: a folder, anything but a regular file, one of the input's files, or a file
// that exists, without --overwrite).
int run_candidates(const CandidatesRequest& r, std::FILE* out, std::FILE* err);

}  // namespace netplan
