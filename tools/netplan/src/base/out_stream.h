// out_stream.h -- one output file written as it is made, through a buffer, with write_file's
// errors: "FILE: cannot write the file (the system's reason)".
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace netplan {

class OutStream {
public:
    // A link at `file` is not followed: outputs go to folders netplan made.
    explicit OutStream(std::filesystem::path file) : file_(std::move(file)) {
        fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0) fail(errno);
        buf_.reserve(kBuffer + 4096);
    }
    ~OutStream() {
        if (fd_ >= 0) ::close(fd_);
    }
    OutStream(const OutStream&) = delete;
    OutStream& operator=(const OutStream&) = delete;

    OutStream& operator<<(std::string_view s) {
        buf_.append(s);
        if (buf_.size() >= kBuffer) flush();
        return *this;
    }
    OutStream& operator<<(char c) {
        buf_.push_back(c);
        if (buf_.size() >= kBuffer) flush();
        return *this;
    }
    // Writes what is left and closes the file; until then the file is not whole.
    void close() {
        flush();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) fail(errno);
    }

private:
    static constexpr size_t kBuffer = size_t{1} << 20;
    void flush() {
        for (size_t done = 0; done < buf_.size();) {
            const ssize_t n = ::write(fd_, buf_.data() + done, buf_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail(n < 0 ? errno : EIO);
            done += static_cast<size_t>(n);
        }
        buf_.clear();
    }
    [[noreturn]] void fail(int err) const {
        throw std::runtime_error(file_.string() + ": cannot write the file (" + std::generic_category().message(err) +
                                 ")");
    }
    std::filesystem::path file_;
    int fd_ = -1;
    std::string buf_;
};

}  // namespace netplan
