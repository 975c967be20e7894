#include "maps/folder_name.h"

#include <filesystem>
#include <system_error>

namespace netplan {

std::string folder_name(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    if (ec) p = dir;
    p = p.lexically_normal();
    if (p.filename().empty()) p = p.parent_path();  // a trailing separator
    const std::string name = p.filename().string();
    return name.empty() ? p.string() : name;
}

}  // namespace netplan
