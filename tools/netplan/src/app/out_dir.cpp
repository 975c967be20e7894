#include "app/out_dir.h"

#include "app/interrupt.h"
#include "app/stamp.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <system_error>

namespace netplan {
namespace fs = std::filesystem;
namespace {

mode_t current_umask() {
    const mode_t m = umask(0);
    umask(m);
    return m;
}

// A new empty folder beside `target`, named after it, with the mode a plain mkdir would give.
fs::path fresh_beside(const fs::path& target, const char* kind) {
    std::string name = ".";
    name.append(target.filename().string()).append(".").append(kind).append("-XXXXXX");
    std::string pattern = (target.parent_path() / name).string();
    if (!mkdtemp(pattern.data()))
        throw OutputError(target.string() + ": cannot create a folder beside it: " +
                          std::strerror(errno));
    chmod(pattern.c_str(), 0777 & ~current_umask());
    return pattern;
}

fs::path normal(const std::string& out) {
    fs::path p = fs::absolute(out).lexically_normal();
    if (!p.has_filename()) p = p.parent_path();  // "out/" names the folder "out"
    return p;
}

// The path with symbolic links resolved as far as it exists.
fs::path resolved(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p : r;
}

// a is b or one of its ancestors.
bool holds(const fs::path& a, const fs::path& b) {
    auto ai = a.begin(), bi = b.begin();
    for (; ai != a.end(); ++ai, ++bi) {
        if (ai->empty()) continue;  // a trailing separator
        if (bi == b.end() || *ai != *bi) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> unsafe_out_dir(const std::string& out_dir, const std::string& input_dir) {
    if (out_dir.empty()) return std::string("--out: an empty path names no folder");
    const fs::path out = resolved(normal(out_dir));
    const auto refuse = [&](const fs::path& p, const char* what) -> std::optional<std::string> {
        if (!holds(out, p)) return std::nullopt;
        return "--out " + out_dir + ": " + (out == p ? "is " : "holds ") + what +
               "; netplan replaces its output folder whole, so give it a folder of its own";
    };
    std::optional<std::string> why;
    if (out == out.root_path()) why = refuse(out, "the root folder");
    if (!why && !input_dir.empty()) why = refuse(resolved(normal(input_dir)), "the input folder");
    if (!why) why = refuse(resolved(fs::current_path()), "the current folder");
    if (!why) {
        const char* home = std::getenv("HOME");
        if (home && *home) why = refuse(resolved(normal(home)), "the home folder");
    }
    return why;
}

OutputFolder::OutputFolder(const std::string& out_dir, bool overwrite, std::string version)
    : out_(normal(out_dir)), overwrite_(overwrite), version_(std::move(version)) {
    std::error_code ec;
    const auto st = fs::symlink_status(out_, ec);
    if (fs::exists(st)) {
        if (!fs::is_directory(st)) throw OutputError(out_dir + ": exists and is not a folder");
        check_replaceable("");
    }
    try {
        make_folders(out_dir);
    } catch (...) {
        discard();
        throw;
    }
}

void OutputFolder::make_folders(const std::string& out_dir) {
    std::error_code ec;
    std::vector<fs::path> missing;
    for (fs::path p = out_.parent_path(); !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path())
        missing.insert(missing.begin(), p);
    auto lock = interrupt_lock();
    for (const fs::path& p : missing) {
        if (!fs::create_directory(p, ec) && ec)
            throw OutputError(out_dir + ": cannot create the folder " + p.string() + ": " + ec.message());
        made_parents_.push_back(p);
        remove_on_interrupt(p, false);
    }
    if (!fs::is_directory(out_.parent_path()))
        throw OutputError(out_dir + ": " + out_.parent_path().string() + " is not a folder");
    tmp_ = fresh_beside(out_, "tmp");
    remove_on_interrupt(tmp_, true);
}

// Removes what was made and not committed; forgets it for interrupts either way.
void OutputFolder::discard() {
    auto lock = interrupt_lock();
    std::error_code ec;
    if (!tmp_.empty()) {
        if (!committed_) fs::remove_all(tmp_, ec);
        keep_on_interrupt(tmp_);
    }
    for (auto p = made_parents_.rbegin(); p != made_parents_.rend(); ++p) {
        if (!committed_) fs::remove(*p, ec);  // only when empty
        keep_on_interrupt(*p);
    }
}

OutputFolder::~OutputFolder() { discard(); }

fs::path OutputFolder::file(const std::string& name) {
    if (std::find(files_.begin(), files_.end(), name) == files_.end()) files_.push_back(name);
    return tmp_ / name;
}

void OutputFolder::check_replaceable(const char* when) const {
    if (overwrite_) return;
    if (const auto why = not_replaceable(out_))
        throw OutputError(out_.string() + ": " + *why + when +
                          "; choose another folder, or give --overwrite to replace it");
}

void OutputFolder::commit() {
    write_stamp(tmp_, files_, version_);
    auto lock = interrupt_lock();
    std::error_code ec;
    fs::path old;
    if (fs::exists(fs::symlink_status(out_, ec))) {
        // Checked again: the folder may have changed while the design ran.
        if (!fs::is_directory(fs::symlink_status(out_)))
            throw OutputError(out_.string() + ": became something other than a folder while netplan ran");
        check_replaceable(" (it changed while netplan ran)");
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
