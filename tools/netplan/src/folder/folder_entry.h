// folder_entry.h -- the entries of a folder netplan may not own (an output folder, the place of an
// output file), looked at and opened without following a link and without opening anything but a
// regular file: no FIFO, device or socket is ever opened, so none can block or be written.
#pragma once

#include <string>
#include <vector>

namespace netplan {

// A file descriptor, closed with its owner.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd();
    Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Fd& operator=(Fd&& o) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// The folder `dir` itself, not a link to one; invalid (errno set) when it cannot be opened.
Fd open_folder(const std::string& dir);

// What the entry `name` of the folder open as `dir` is, when it is not a regular file: "a folder",
// "a symbolic link", "a FIFO", "a device", "a socket"; empty for a regular file, and for a name
// that is not there (errno ENOENT) or cannot be looked at.
std::string not_regular(int dir, const std::string& name);

// Entry `name` of the folder open as `dir`, open for reading when it is a regular file; otherwise
// invalid, with `why` saying what it is or why it cannot be opened.
Fd open_regular(int dir, const std::string& name, std::string& why);

// The names in the folder open as `dir`, sorted, without "." and "..".
std::vector<std::string> entry_names(int dir);

}  // namespace netplan
