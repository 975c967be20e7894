// out_file.h -- one output file (`netplan candidates --out`) that appears whole or not at all, and
// never takes the place of anything but a regular file it may replace.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace netplan {

// Why `target` may not be written: it is a folder, a link or anything else but a regular file,
// one of `inputs` (the same file however it is reached: compared by device and inode), or it
// exists and not `overwrite`. Nothing when it may be.
std::optional<std::string> unsafe_out_file(const std::string& target, bool overwrite,
                                           const std::vector<std::filesystem::path>& inputs);

// Writes `target`: `write` fills a new temporary file beside it (returns false, errno set, on a
// failure), which then takes its place when unsafe_out_file still finds nothing against it, and
// never over a file that appeared meanwhile unless `overwrite`. Missing parents are created, and
// removed again when the write fails. Throws OutputError naming the file and the system's reason;
// the target is then as it was.
void write_out_file(const std::string& target, bool overwrite, const std::vector<std::filesystem::path>& inputs,
                    const std::function<bool(std::FILE*)>& write);

}  // namespace netplan
