#include "folder/out_dir.h"

#include "folder/beside.h"
#include "folder/folder_entry.h"
#include "folder/input_files.h"
#include "folder/interrupt.h"
#include "folder/stamp.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace netplan {
namespace fs = std::filesystem;
namespace {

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

// With --overwrite: removes the entries `replaced` names from the folder `old`, whatever they
// are; anything else stays. Returns the names left.
std::vector<std::string> remove_named(const fs::path& old, const std::vector<std::string>& replaced) {
    std::error_code ec;
    for (const std::string& name : replaced) fs::remove_all(old / name, ec);  // links are not followed
    const Fd d = open_folder(old.string());
    return d ? entry_names(d.get()) : std::vector<std::string>{};
}

}  // namespace

std::optional<std::string> unsafe_out_dir(const std::string& out_dir, const std::string& input) {
    if (out_dir.empty()) return std::string("--out: an empty path names no folder");
    const fs::path out = resolved(normal(out_dir));
    const std::string own = "; netplan replaces its output folder whole, so give it a folder of its own";
    const auto refuse = [&](const fs::path& p, const char* what) -> std::optional<std::string> {
        if (!holds(out, p)) return std::nullopt;
        return "--out " + out_dir + ": " + (out == p ? "is " : "holds ") + what + own;
    };
    std::optional<std::string> why;
    if (out == out.root_path()) why = refuse(out, "the root folder");
    std::error_code ec;
    if (!why && !input.empty())
        why = refuse(resolved(normal(input)), fs::is_directory(input, ec) ? "the input folder" : "the input file");
    if (!why && !input.empty())
        for (const fs::path& f : input_files(input)) {
            const fs::path real = fs::canonical(f, ec);
            if (!ec && holds(out, real)) {
                why = "--out " + out_dir + ": holds the input's file " + f.string() + " (it resolves to " +
                      real.string() + ")" + own;
                break;
            }
        }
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
        check_replaceable(out_, "");
    }
    made_parents_ = make_parents(out_, out_dir);
    try {
        if (!fs::is_directory(out_.parent_path()))
            throw OutputError(out_dir + ": " + out_.parent_path().string() + " is not a folder");
        auto lock = interrupt_lock();
        tmp_ = fresh_folder_beside(out_, "tmp");
        remove_on_interrupt(tmp_, true);
    } catch (...) {
        discard();
        throw;
    }
}

// Removes what was made and not committed; forgets it for interrupts either way.
void OutputFolder::discard() {
    {
        auto lock = interrupt_lock();
        std::error_code ec;
        if (!tmp_.empty()) {
            if (!committed_) fs::remove_all(tmp_, ec);
            keep_on_interrupt(tmp_);
        }
    }
    drop_parents(made_parents_, !committed_);
}

OutputFolder::~OutputFolder() { discard(); }

fs::path OutputFolder::file(const std::string& name) {
    if (std::find(files_.begin(), files_.end(), name) == files_.end()) files_.push_back(name);
    return tmp_ / name;
}

void OutputFolder::check_replaceable(const fs::path& dir, const char* when) const {
    if (overwrite_) return;
    if (const auto why = not_replaceable(dir))
        throw OutputError(out_.string() + ": " + *why + when +
                          "; choose another folder, or give --overwrite to replace it");
}

void OutputFolder::commit() {
    write_stamp(tmp_, files_, version_);
    auto lock = interrupt_lock();  // an interrupt waits for the replace, then says what it left
    std::error_code ec;
    fs::path old;
    std::vector<std::string> replaced;  // with --overwrite: what the earlier folder held
    if (fs::exists(fs::symlink_status(out_, ec))) {
        // Checked again: the folder may have changed while the design ran.
        if (!fs::is_directory(fs::symlink_status(out_)))
            throw OutputError(out_.string() + ": became something other than a folder while netplan ran");
        const char* changed = " (it changed while netplan ran)";
        check_replaceable(out_, changed);
        old = fresh_folder_beside(out_, "old");
        fs::rename(out_, old, ec);  // onto the empty folder just made
        if (ec) fs::remove(old);
        if (ec) throw OutputError(out_.string() + ": cannot move the earlier run aside: " + ec.message());
        // Whatever reached OUT_DIR until this rename is in `old`, and is checked there once more.
        try {
            if (overwrite_) replaced = entry_names(open_folder(old.string()).get());
            check_replaceable(old, changed);
        } catch (...) {
            fs::rename(old, out_, ec);
            if (ec) throw OutputError(out_.string() + ": changed while netplan ran, and cannot be put back: " +
                                      ec.message() + "; it is kept in " + old.string());
            throw;
        }
    }
    fs::rename(tmp_, out_, ec);
    if (ec) {
        std::error_code back;
        if (!old.empty()) fs::rename(old, out_, back);
        throw OutputError(out_.string() + ": cannot put the new files in place: " + ec.message());
    }
    committed_ = true;
    keep_on_interrupt(tmp_);
    on_interrupt_say(out_.string() + " holds the new outputs already");
    if (!old.empty()) remove_earlier(old, replaced);
}

// The earlier folder, moved aside, goes; but what it holds that may not be replaced stays in it.
void OutputFolder::remove_earlier(const fs::path& old, const std::vector<std::string>& replaced) {
    const std::vector<std::string> left = overwrite_ ? remove_named(old, replaced) : remove_stamped(old);
    if (left.empty() && rmdir(old.c_str()) == 0) return;
    const auto stranger = std::find_if(left.begin(), left.end(), [](const std::string& n) { return n != kStampFile; });
    const std::string what = stranger == left.end() ? "a file" : "'" + *stranger + "'";
    on_interrupt_say(out_.string() + " holds the new outputs already; the earlier folder is kept in " + old.string());
    throw OutputError(out_.string() + ": holds the new outputs, but the earlier folder held " + what +
                      ", which netplan did not write, when it was removed; it is kept, with it, in " +
                      old.string());
}

}  // namespace netplan
