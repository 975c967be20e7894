#include "folder/out_file.h"

#include "folder/beside.h"
#include "folder/interrupt.h"
#include "folder/output_error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace netplan {
namespace fs = std::filesystem;
namespace {

std::string reason(int err) { return std::strerror(err); }

// Puts `from` in the place of `to`: with `overwrite` over a regular file, otherwise only where
// nothing is (renameat2's RENAME_NOREPLACE, or a hard link where the file system lacks it).
int place(const fs::path& from, const fs::path& to, bool overwrite) {
    if (overwrite) return std::rename(from.c_str(), to.c_str());
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (link(from.c_str(), to.c_str()) != 0) return -1;
    unlink(from.c_str());
    return 0;
}

}  // namespace

std::optional<std::string> unsafe_out_file(const std::string& target, bool overwrite,
                                           const std::vector<fs::path>& inputs) {
    const std::string out = "--out " + target;
    if (target.empty()) return "--out: an empty path names no file";
    if (!fs::path(target).has_filename()) return out + " names a folder (allowed: a file to write)";
    struct stat t;
    if (lstat(target.c_str(), &t) != 0) return std::nullopt;
    if (S_ISDIR(t.st_mode)) return out + " is a folder (allowed: a file to write)";
    if (S_ISLNK(t.st_mode))
        return out + " is a symbolic link, which netplan does not write through (allowed: a regular file, or a new name)";
    if (!S_ISREG(t.st_mode))
        return out + " is not a regular file but " + (S_ISFIFO(t.st_mode) ? "a FIFO" : S_ISSOCK(t.st_mode) ? "a socket" : "a device") +
               " (allowed: a regular file, or a new name)";
    for (const fs::path& in : inputs) {
        struct stat s;
        if (stat(in.c_str(), &s) != 0 || s.st_dev != t.st_dev || s.st_ino != t.st_ino) continue;
        const std::string stem = in.stem().string();
        const std::string role = stem == "points" || stem == "links" || stem == "demands"
                                     ? "the input's " + stem + " file"
                                     : "one of the input's files";
        return out + " is " + role + " (" + in.string() + "; allowed: any other file)";
    }
    if (!overwrite) return out + " exists (allowed: a new name, or --overwrite to replace it)";
    return std::nullopt;
}

void write_out_file(const std::string& target, bool overwrite, const std::vector<fs::path>& inputs,
                    const std::function<bool(std::FILE*)>& write) {
    const fs::path file = fs::absolute(target);
    const std::vector<fs::path> made = make_parents(file, target);
    FreshFile tmp;
    try {
        tmp = fresh_file_beside(file);
    } catch (...) {
        drop_parents(made, true);
        throw;
    }
    int err = 0;
    std::FILE* f = fdopen(tmp.fd.get(), "wb");
    if (!f) {
        err = errno;
    } else {
        static_cast<void>(tmp.fd.release());  // the stream owns it now
        if (!write(f)) err = errno ? errno : EIO;
        if (std::fclose(f) != 0 && !err) err = errno;
    }
    std::string why = err ? target + ": cannot write the file: " + reason(err) : "";
    auto lock = interrupt_lock();  // an interrupt waits for the file to be in place, then says so
    if (why.empty())
        if (const auto unsafe = unsafe_out_file(target, overwrite, inputs)) why = *unsafe + " (it changed while netplan ran)";
    if (why.empty() && place(tmp.path, file, overwrite) != 0)
        why = target + ": cannot put the file in place: " + reason(errno);
    if (why.empty()) {
        keep_on_interrupt(tmp.path);
        on_interrupt_say(target + " is written in full already");
        lock.unlock();
        drop_parents(made, false);
        return;
    }
    std::error_code ec;
    fs::remove(tmp.path, ec);
    keep_on_interrupt(tmp.path);
    lock.unlock();
    drop_parents(made, true);
    throw OutputError(why);
}

}  // namespace netplan
