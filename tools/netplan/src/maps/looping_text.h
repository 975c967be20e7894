// looping_text.h -- what the maps say of the looping: its stop targets and how good its loops are.
#pragma once

#include "planning/looping_report.h"
#include "stages/looping_options.h"

#include <string>

namespace netplan {

// The stop targets switched on, such as "points 80 %, large points (taille of 10,000 or more)
// 90 %", or "none (loops all)".
std::string stop_targets_text(const LoopingTable& t);

// The terminal's looping line (print_looping_line) without its "looping" column and final newline,
// such as "greedy (Bouclage): loops cost at most 23.0% above the cheapest possible (...)": the
// same words on the terminal and the page.
std::string looping_line_text(const planning::LoopingReport& r);

}  // namespace netplan
