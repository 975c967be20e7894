// input_error.h -- a fault in the input files, with the place where it was found.
#pragma once

#include <stdexcept>
#include <string>

namespace netplan {

// file is the path as given (or a host's name for its tables; "" for none); line and column count
// from 1, 0 when the fault has no such place (a file that cannot be opened has neither, a missing
// column has a line but no column).
class InputError : public std::runtime_error {
public:
    InputError(std::string file, int line, int column, const std::string& what)
        : std::runtime_error(place(file, line, column) + what),
          file_(std::move(file)), line_(line), column_(column) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    static std::string place(const std::string& f, int line, int column) {
        std::string p = f;
        if (f.empty()) return p;
        if (line > 0) p.append(":").append(std::to_string(line));
        if (column > 0) p.append(":").append(std::to_string(column));
        return p.append(": ");
    }
    std::string file_;
    int line_, column_;
};

}  // namespace netplan
