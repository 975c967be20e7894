// stamp.h -- the stamp netplan leaves in every output folder: which files it wrote, with their
// sizes and SHA-256 digests, so that it replaces only what it wrote itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace netplan {

inline constexpr const char* kStampFile = ".netplan-stamp.json";

// Writes the stamp of `files` (names in `dir`) into `dir`.
void write_stamp(const std::filesystem::path& dir, const std::vector<std::string>& files,
                 const std::string& version);

// Why the existing folder `dir` may not be replaced, naming the first entry (by name) that netplan
// did not write or that changed since; nothing when it is empty or holds only files its stamp
// lists, unchanged. Opens nothing in `dir` but regular files, and follows no link.
std::optional<std::string> not_replaceable(const std::filesystem::path& dir);

// Removes from `dir` each file its stamp lists that is, at its removal, still the regular file
// netplan wrote, then the stamp when nothing else is left. Returns the names left, sorted.
std::vector<std::string> remove_stamped(const std::filesystem::path& dir);

}  // namespace netplan
