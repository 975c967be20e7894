#include "app/out_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace netplan {
namespace fs = std::filesystem;
namespace {

// A new empty folder beside `target`, named after it.
fs::path fresh_beside(const fs::path& target, const char* kind) {
    std::string name = ".";
    name.append(target.filename().string()).append(".").append(kind).append("-XXXXXX");
    std::string pattern = (target.parent_path() / name).string();
    if (!mkdtemp(pattern.data()))
        throw OutputError(target.string() + ": cannot create a folder beside it: " +
                          std::strerror(errno));
    return pattern;
}

fs::path normal(const std::string& out) {
    fs::path p = fs::absolute(out).lexically_normal();
    if (!p.has_filename()) p = p.parent_path();  // "out/" names the folder "out"
    return p;
}

}  // namespace

OutputFolder::OutputFolder(const std::string& out_dir, std::vector<std::string> ours)
    : out_(normal(out_dir)), ours_(std::move(ours)) {
    std::error_code ec;
    const auto st = fs::symlink_status(out_, ec);
    if (fs::exists(st)) {
        if (!fs::is_directory(st))
            throw OutputError(out_dir + ": exists and is not a folder");
        if (!replaceable())
            throw OutputError(out_dir + ": holds files that netplan did not write; "
                                        "choose another folder or empty it");
    }
    if (!fs::is_directory(out_.parent_path()))
        throw OutputError(out_dir + ": its parent folder does not exist");
    tmp_ = fresh_beside(out_, "tmp");
}

OutputFolder::~OutputFolder() {
    if (committed_) return;
    std::error_code ec;
    fs::remove_all(tmp_, ec);
}

bool OutputFolder::replaceable() const {
    for (const auto& e : fs::directory_iterator(out_)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || std::find(ours_.begin(), ours_.end(), name) == ours_.end())
            return false;
    }
    return true;
}

void OutputFolder::commit() {
    std::error_code ec;
    fs::path old;
    if (fs::exists(fs::symlink_status(out_, ec))) {
        // Checked again: the folder may have changed while the design ran.
        if (!fs::is_directory(fs::symlink_status(out_)) || !replaceable())
            throw OutputError(out_.string() + ": changed while netplan ran; not replaced");
        old = fresh_beside(out_, "old");
        fs::rename(out_, old, ec);  // onto the empty folder just made
        if (ec) fs::remove(old);
        if (ec) throw OutputError(out_.string() + ": cannot move the earlier run aside: " + ec.message());
    }
    fs::rename(tmp_, out_, ec);
    if (ec) {
        std::error_code back;
        if (!old.empty()) fs::rename(old, out_, back);
        throw OutputError(out_.string() + ": cannot put the new files in place: " + ec.message());
    }
    committed_ = true;
    if (!old.empty()) fs::remove_all(old, ec);
}

}  // namespace netplan
