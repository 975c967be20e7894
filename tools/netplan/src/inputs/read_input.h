// read_input.h -- points.csv, links.csv and demands.csv of an input folder, checked.
#pragma once

#include "inputs/network.h"

#include <string>

namespace netplan {

// Throws InputError at the first fault, naming file, line and column and saying what is allowed:
// a file that cannot be read; a header with a missing or repeated column (names match in any case,
// with surrounding spaces), or that looks separated by ';', tabs or '|'; a row with too many or too
// few fields; a field that is not a number; an identifier or size outside the 32-bit range; a cost
// that is negative, NaN or infinite, or that takes the sum of all costs beyond the largest double;
// sup or built other than 0 or 1; a negative taille; a repeated point id; lon without lat; a name
// that is not valid UTF-8; a points.csv with no rows. Not faults: columns of no known name
// (ignored, with a warning in Input::warnings); an absent demands.csv (no demands) or links.csv
// (Input::has_links false: the caller decides); links and demands that name an unknown point and
// links from a point to itself, left out and counted as inputs/left_out.h says.
Input read_input(const std::string& dir);

}  // namespace netplan
