// design.h -- `netplan design`: read the inputs, run the stages, write every output file.
#pragma once

#include "stages/looping_options.h"

#include <cstdio>
#include <string>

namespace netplan {

struct DesignRequest {
    std::string input_dir, out_dir;
    LoopingTable table{};
    std::string tiles;  // --tiles: a tile URL template for design.html's background, empty for none
};

// The files written into OUT_DIR, which is replaced only when it holds nothing else.
extern const char* const kOutputFiles[7];

// Returns the exit status: 0 when OUT_DIR holds every output, 1 on bad input or a failure to write
// (OUT_DIR is then as it was). Messages go to `err`, the summary to `out`.
int run_design(const DesignRequest& r, std::FILE* out, std::FILE* err);

}  // namespace netplan
