// design.h -- `netplan design`: the design core's design() and write_outputs(), with progress on
// stderr and the summary on stdout.
#pragma once

#include "core/netplan.h"

#include <cstdio>

namespace netplan {

struct DesignCommand {
    DesignRequest design;  // INPUT, the looping, GIS inputs and candidate links
    OutputRequest output;  // --out, --overwrite, --tiles, --crs, --quiet, --outputs
};

// Returns the exit status: 0 when OUT_DIR holds every output, 1 on bad input or a failure to write
// (OUT_DIR is then as it was). Errors and progress go to `err`, the summary to `out`.
int run_design(const DesignCommand& c, std::FILE* out, std::FILE* err);

// Throws std::invalid_argument (a usage error) for an --outputs name of no output of this design.
void check_outputs(const DesignCommand& c);

}  // namespace netplan
