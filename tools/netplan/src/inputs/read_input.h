// read_input.h -- points.csv, links.csv and demands.csv of an input folder, checked.
#pragma once

#include "inputs/network.h"

#include <string>

namespace netplan {

// Throws InputError at the first fault: a file that cannot be read, missing or extra columns (in
// the header or in a row), a field that is not a number, an identifier or size outside the 32-bit
// range, a cost that is NaN or infinite, a built flag other than 0 or 1, a repeated point id, lon
// without lat, a name that is not valid UTF-8. Links and demands that name an unknown point are not
// faults: they are counted in Input::dropped_links and Input::dropped_demands and left out, as the
// libraries would drop them.
Input read_input(const std::string& dir);

}  // namespace netplan
