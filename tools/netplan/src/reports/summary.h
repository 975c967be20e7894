// summary.h -- the figures of one design: counts and costs per stage, coverage, demands, times.
#pragma once

#include "stages/analysis.h"
#include "reports/coverage_curve.h"
#include "stages/looping_options.h"
#include "inputs/network.h"
#include "stages/stages.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace netplan {

struct Summary {
    std::string input_dir;
    int points = 0, hubs = 0, built = 0, candidates = 0, demands = 0;
    int dropped_links = 0, dropped_demands = 0;
    int components = 0;  // of the built links, counting points on no built link
    int tree = 0, loops = 0, routes = 0;
    int routed_links = 0;  // links the routes use, each counted once whatever its orientations
    double built_cost = 0, tree_cost = 0, loops_cost = 0, routed_cost = 0;
    Coverage coverage;
    DemandCount routed;
    LoopingTable table{};
    StageTimes ms;
    std::vector<CurvePoint> coverage_curve;  // on-loop shares as the loop links were added
};

Summary summarize(const std::string& input_dir, const Input& in, const Design& d,
                  const LoopingTable& table, const std::vector<bool>& on_loop);

void write_summary_json(const std::filesystem::path& file, const Summary& s);

// A few lines for the terminal.
void print_summary(std::FILE* out, const Summary& s);

}  // namespace netplan
