#include "folder/stamp.h"

#include "folder/folder_entry.h"
#include "digest/sha256.h"
#include "reports/write_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace netplan {
namespace fs = std::filesystem;
namespace {

constexpr size_t kStampLimit = 1 << 20;  // bytes; netplan's own stamps are a few hundred

using Listed = std::map<std::string, FileDigest>;

// The files the stamp of the folder open as `dir` lists; nothing when it is absent, is not a
// regular file, or is not a stamp netplan wrote.
std::optional<Listed> read_stamp(int dir) {
    std::string why;
    const Fd fd = open_regular(dir, kStampFile, why);
    if (!fd) return std::nullopt;
    std::string text;
    char buf[1 << 14];
    for (ssize_t n; (n = read(fd.get(), buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || text.size() + static_cast<size_t>(n) > kStampLimit) return std::nullopt;
        text.append(buf, static_cast<size_t>(n));
    }
    try {
        Listed listed;
        const nlohmann::json j = nlohmann::json::parse(text);
        for (const auto& f : j.at("files"))
            listed[f.at("name").get<std::string>()] = {f.at("bytes").get<std::uintmax_t>(),
                                                       f.at("sha256").get<std::string>()};
        return listed;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Entry `name` of the folder open as `dir` is the regular file `listed` describes.
bool unchanged(int dir, const std::string& name, const FileDigest& listed) {
    std::string why;
    const Fd fd = open_regular(dir, name, why);
    if (!fd) return false;
    const FileDigest now = digest_fd(fd.get(), name);
    return now.bytes == listed.bytes && now.sha256 == listed.sha256;
}

Fd open_or_throw(const fs::path& dir) {
    Fd d = open_folder(dir.string());
    if (!d) throw std::runtime_error(dir.string() + ": cannot open the folder: " + std::strerror(errno));
    return d;
}

}  // namespace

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
    const Fd d = open_or_throw(dir);
    const std::vector<std::string> entries = entry_names(d.get());
    const bool stamped = std::find(entries.begin(), entries.end(), kStampFile) != entries.end();
    Listed listed;
    if (stamped) {
        std::optional<Listed> l = read_stamp(d.get());
        if (!l) return std::string("its ") + kStampFile + " is not a stamp netplan wrote";
        listed = std::move(*l);
    }
    for (const std::string& name : entries) {
        if (name == kStampFile) continue;
        const auto it = listed.find(name);
        if (it == listed.end() || !not_regular(d.get(), name).empty())
            return "holds '" + name + "', which netplan did not write";
        if (!unchanged(d.get(), name, it->second)) return "'" + name + "' changed since netplan wrote it";
    }
    return std::nullopt;
}

std::vector<std::string> remove_stamped(const fs::path& dir) {
    const Fd d = open_or_throw(dir);
    const Listed listed = read_stamp(d.get()).value_or(Listed{});
    for (const std::string& name : entry_names(d.get())) {
        const auto it = listed.find(name);
        if (name != kStampFile && it != listed.end() && unchanged(d.get(), name, it->second))
            unlinkat(d.get(), name.c_str(), 0);
    }
    std::vector<std::string> left = entry_names(d.get());
    if (left.size() == 1 && left[0] == kStampFile && unlinkat(d.get(), kStampFile, 0) == 0) left.clear();
    return left;
}

}  // namespace netplan
