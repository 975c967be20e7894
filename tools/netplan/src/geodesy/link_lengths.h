// link_lengths.h -- a length in metres as the outputs write it.
#pragma once

#include <string>

namespace netplan {

// A length in metres as written in the outputs: rounded to the millimetre, shortest text.
std::string format_length_m(double m);

}  // namespace netplan
