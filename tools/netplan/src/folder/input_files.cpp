#include "folder/input_files.h"

#include <algorithm>

namespace netplan {
namespace fs = std::filesystem;

std::vector<fs::path> input_files(const std::string& input) {
    std::error_code ec;
    const bool folder = fs::is_directory(input, ec);
    const fs::path dir = folder ? fs::path(input) : fs::path(input).parent_path();
    const auto read = [&](const fs::path& e) {
        const std::string stem = e.stem().string();
        return folder ? stem == "points" || stem == "links" || stem == "demands"
                      : stem == fs::path(input).stem().string();
    };
    std::vector<fs::path> files;
    if (!folder) files.push_back(input);
    for (const auto& e : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec))
        if (read(e.path()) && !fs::equivalent(e.path(), input, ec)) files.push_back(e.path());
    std::sort(files.begin() + (folder ? 0 : 1), files.end());
    return files;
}

}  // namespace netplan
