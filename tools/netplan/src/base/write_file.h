// write_file.h -- one output file written whole, or an error that says which one failed and why.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace netplan {

// Throws std::runtime_error "FILE: cannot write the file (the system's reason)". A link at `file`
// is not followed: outputs go to folders netplan made.
inline void write_file(const std::filesystem::path& file, const std::string& text) {
    const auto fail = [&](int err) {
        throw std::runtime_error(file.string() + ": cannot write the file (" +
                                 std::generic_category().message(err) + ")");
    };
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) fail(errno);
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            fail(err);
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && errno != EINTR) fail(errno);
}

}  // namespace netplan
