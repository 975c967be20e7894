// write_file.h -- one output file written whole, or an error that says which one failed.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace netplan {

inline void write_file(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw std::runtime_error(file.string() + ": cannot write the file");
}

}  // namespace netplan
