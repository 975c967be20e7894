// sha256.h -- SHA-256 digests of files and texts (OpenSSL's libcrypto), as lowercase hex.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace netplan {

std::string sha256_hex(std::string_view bytes);

struct FileDigest {
    std::uintmax_t bytes = 0;
    std::string sha256;  // 64 lowercase hex digits
};

// A digest of bytes given piece by piece.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;
    void add(std::string_view bytes);
    FileDigest finish();  // of every byte added; once

private:
    void* context_;
    std::uintmax_t bytes_ = 0;
};

// Reads the file whole; throws std::runtime_error naming it when it cannot be read.
FileDigest digest_file(const std::filesystem::path& file);

// Reads the open file `fd` from where it stands to its end; throws std::runtime_error naming `name`.
FileDigest digest_fd(int fd, const std::string& name);

}  // namespace netplan
