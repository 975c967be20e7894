// summary.h -- summary.json and the terminal summary of a design.
#pragma once

#include "measures/summary.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace netplan {

// summary.json: keys in a fixed order, every count, cost and share a JSON number (never null);
// null only stands for an option left out (a stop target that is off, no time limit given, no
// candidates made, no length limit, no tiles).
std::string summary_text(const Summary& s);
void write_summary_json(const std::filesystem::path& file, const Summary& s);

// A few lines for the terminal, costs rounded for reading (summary.json keeps them whole).
void print_summary(std::FILE* out, const Summary& s);

}  // namespace netplan
