#include "folder/folder_entry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace netplan {
namespace {

const char* kind(mode_t m) {
    if (S_ISREG(m)) return "";
    if (S_ISDIR(m)) return "a folder";
    if (S_ISLNK(m)) return "a symbolic link";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    if (S_ISSOCK(m)) return "a socket";
    return "not a regular file";
}

}  // namespace

Fd::~Fd() {
    if (fd_ >= 0) close(fd_);
}

Fd& Fd::operator=(Fd&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

Fd open_folder(const std::string& dir) {
    return Fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::string not_regular(int dir, const std::string& name) {
    struct stat st;
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return "";
    return kind(st.st_mode);
}

Fd open_regular(int dir, const std::string& name, std::string& why) {
    why = not_regular(dir, name);  // looked at first, so that nothing else is opened at all
    if (!why.empty()) return Fd();
    // O_NONBLOCK: should the entry have become a FIFO since, the open does not wait for a writer.
    Fd fd(openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st;
    if (!fd) {
        why = errno == ELOOP ? "a symbolic link" : std::string("cannot be opened: ") + std::strerror(errno);
    } else if (fstat(fd.get(), &st) != 0) {
        why = std::string("cannot be looked at: ") + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = kind(st.st_mode);
    } else {
        fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    return Fd();
}

std::vector<std::string> entry_names(int dir) {
    const int copy = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR* d = copy < 0 ? nullptr : fdopendir(copy);
    if (!d) {
        if (copy >= 0) close(copy);
        throw std::runtime_error(std::string("cannot list a folder: ") + std::strerror(errno));
    }
    rewinddir(d);  // the copy shares its position with `dir`
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    const int failed = errno;
    closedir(d);
    if (failed) throw std::runtime_error(std::string("cannot list a folder: ") + std::strerror(failed));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace netplan
