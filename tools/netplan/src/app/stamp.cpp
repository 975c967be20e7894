#include "app/stamp.h"

#include "digest/sha256.h"
#include "reports/write_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

namespace netplan {
namespace fs = std::filesystem;

void write_stamp(const fs::path& dir, const std::vector<std::string>& files, const std::string& version) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::string& f : files) {
        const FileDigest d = digest_file(dir / f);
        list.push_back({{"name", f}, {"bytes", d.bytes}, {"sha256", d.sha256}});
    }
    const nlohmann::ordered_json stamp = {
        {"about", "the files netplan wrote here; it replaces this folder only while they are unchanged"},
        {"netplan", {{"version", version}}},
        {"files", list}};
    write_file(dir / kStampFile, stamp.dump(2) + "\n");
}

std::optional<std::string> not_replaceable(const fs::path& dir) {
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    const bool stamped = std::any_of(entries.begin(), entries.end(),
                                     [](const fs::path& p) { return p.filename() == kStampFile; });

    std::map<std::string, FileDigest> listed;
    if (stamped) {
        try {
            std::ifstream in(dir / kStampFile, std::ios::binary);
            const nlohmann::json j = nlohmann::json::parse(in);
            for (const auto& f : j.at("files"))
                listed[f.at("name").get<std::string>()] = {f.at("bytes").get<std::uintmax_t>(),
                                                           f.at("sha256").get<std::string>()};
        } catch (const std::exception&) {
            return std::string("its ") + kStampFile + " is not a stamp netplan wrote";
        }
    }
    for (const fs::path& p : entries) {
        const std::string name = p.filename().string();
        if (name == kStampFile) continue;
        const auto it = listed.find(name);
        if (it == listed.end() || !fs::is_regular_file(fs::symlink_status(p)))
            return "holds '" + name + "', which netplan did not write";
        const FileDigest now = digest_file(p);
        if (now.bytes != it->second.bytes || now.sha256 != it->second.sha256)
            return "'" + name + "' changed since netplan wrote it";
    }
    return std::nullopt;
}

}  // namespace netplan
