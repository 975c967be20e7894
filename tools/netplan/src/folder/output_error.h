// output_error.h -- an output that cannot be written or put in place.
#pragma once

#include <stdexcept>

namespace netplan {

class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace netplan
