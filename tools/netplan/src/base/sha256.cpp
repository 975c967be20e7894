#include "base/sha256.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <stdexcept>

namespace netplan {
namespace {

using Context = std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)>;

std::string hex(const unsigned char* d, unsigned n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (unsigned i = 0; i < n; ++i) s.append({digits[d[i] >> 4], digits[d[i] & 15]});
    return s;
}

Context start() {
    Context c(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!c || EVP_DigestInit_ex(c.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("cannot start a SHA-256 digest");
    return c;
}

std::string finish(EVP_MD_CTX* c) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    if (EVP_DigestFinal_ex(c, d, &n) != 1) throw std::runtime_error("cannot finish a SHA-256 digest");
    return hex(d, n);
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
    Context c = start();
    if (EVP_DigestUpdate(c.get(), bytes.data(), bytes.size()) != 1)
        throw std::runtime_error("cannot compute a SHA-256 digest");
    return finish(c.get());
}

Sha256Stream::Sha256Stream() : context_(start().release()) {}

Sha256Stream::~Sha256Stream() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context_)); }

void Sha256Stream::add(std::string_view bytes) {
    if (EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context_), bytes.data(), bytes.size()) != 1)
        throw std::runtime_error("cannot compute a SHA-256 digest");
    bytes_ += bytes.size();
}

FileDigest Sha256Stream::finish() { return {bytes_, netplan::finish(static_cast<EVP_MD_CTX*>(context_))}; }

FileDigest digest_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot open the file");
    Context c = start();
    FileDigest d;
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        const std::streamsize n = in.gcount();
        if (n > 0 && EVP_DigestUpdate(c.get(), buf, static_cast<size_t>(n)) != 1)
            throw std::runtime_error(file.string() + ": cannot compute its SHA-256 digest");
        d.bytes += static_cast<std::uintmax_t>(n);
    }
    if (in.bad()) throw std::runtime_error(file.string() + ": cannot read the file");
    d.sha256 = finish(c.get());
    return d;
}

FileDigest digest_fd(int fd, const std::string& name) {
    Context c = start();
    FileDigest d;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(name + ": cannot read the file: " + std::strerror(errno));
        if (n == 0) break;
        if (EVP_DigestUpdate(c.get(), buf, static_cast<size_t>(n)) != 1)
            throw std::runtime_error(name + ": cannot compute its SHA-256 digest");
        d.bytes += static_cast<std::uintmax_t>(n);
    }
    d.sha256 = finish(c.get());
    return d;
}

}  // namespace netplan
