#include "inputs/csv_rows.h"

#include "inputs/input_error.h"

#include <csv.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <vector>

namespace netplan {
namespace {

// How a line's bytes are read: most lines hold no byte that libcsv reads other than as text or a
// separator, and are split at their commas here; a line with a quote, a space, a tab or a carriage
// return not ending it goes to libcsv, as does every line of a row that a quote keeps open.
// Eight bytes at a time: the high bit of each byte of w that equals b's.
static_assert(std::endian::native == std::endian::little, "bytes are found by their place in a word");
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kEach = 0x0101010101010101ULL;
inline std::uint64_t equal(std::uint64_t w, unsigned char b) {
    const std::uint64_t x = w ^ (kEach * b);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The bytes that may be read past the end of a line (they are in the buffer, and ignored).
constexpr size_t kPastEnd = 8;

constexpr double kMostExpected = 1 << 27;  // rows reserved before they are seen

// Whether a byte of w is below b (b at most 128).
inline bool below(std::uint64_t w, unsigned char b) { return ((w - kEach * b) & ~w & (kEach * 0x80)) != 0; }

// Splits [s, e) at its commas into `out`; false when it holds a byte for libcsv.
bool split_plain(const char* s, const char* e, std::vector<std::string_view>& out) {
    out.clear();
    const char* f = s;
    for (const char* p = s; p < e; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (e - p < 8) w &= ~std::uint64_t{0} >> (64 - 8 * (e - p));  // zero bytes are text
        if (!below(w, '-')) continue;  // no comma, quote, space, tab or CR: all are below '-'
        if (equal(w, '"') | equal(w, ' ') | equal(w, '\t') | equal(w, '\r')) return false;
        for (std::uint64_t commas = equal(w, ','); commas; commas &= commas - 1) {
            const char* at = p + std::countr_zero(commas) / 8;
            out.emplace_back(f, static_cast<size_t>(at - f));
            f = at + 1;
        }
    }
    out.emplace_back(f, static_cast<size_t>(e - f));
    return true;
}

class File {
public:
    explicit File(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) throw InputError(path, 0, 0, std::string("cannot open: ") + std::strerror(errno));
    }
    ~File() { ::close(fd_); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Up to n bytes into b; 0 at the end.
    size_t read(char* b, size_t n) {
        for (;;) {
            const ssize_t got = ::read(fd_, b, n);
            if (got >= 0) return static_cast<size_t>(got);
            if (errno != EINTR) throw InputError(path_, 0, 0, std::string("cannot read the file: ") + std::strerror(errno));
        }
    }
    // The file's size; 0 when it has none (a pipe).
    size_t size() const {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
    }

private:
    const std::string& path_;
    int fd_;
};

// The rows of one file, handed to the sink as they end. A fault the sink throws is kept until the
// whole file is read, so that a fault of the file itself comes first.
class Rows {
public:
    Rows(const std::string& path, CsvSink& sink) : path_(path), sink_(sink) {
        if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0)
            throw InputError(path, 0, 0, "cannot start the CSV parser");
        guard_.reset(&parser_);
    }

    // The next line, from its first byte to its '\n' (none at the end of the file).
    void line(const char* s, const char* e) {
        ++line_;
        if (!open_row_) {
            const char* end = e;  // without the line's end
            if (end > s && end[-1] == '\n') --end;
            if (end > s && end[-1] == '\r') --end;
            if (end > s && split_plain(s, end, fields_)) return give(line_);
        }
        const size_t n = static_cast<size_t>(e - s);
        if (csv_parse(&parser_, s, n, on_field, on_row, this) != n)
            fail(std::string("malformed CSV: ") + csv_strerror(csv_error(&parser_)));
        // In strict quoting, a row's quotes up to a point are odd just when a quoted field is open.
        for (const char* p = s; p < e; ++p) quotes_ += *p == '"';
        open_row_ = quotes_ % 2 || e == s || e[-1] != '\n';
        if (!open_row_) quotes_ = 0;
    }

    void finish() {
        if (csv_fini(&parser_, on_field, on_row, this) != 0) fail("malformed CSV: a quoted field is not closed");
        if (rows_ == 0) throw InputError(path_, 1, 0, "empty file: expected a header row");
        if (fault_) std::rethrow_exception(fault_);
        sink_.end();
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw InputError(path_, line_, static_cast<int>(parsed_.size()) + 1, what);
    }
    void give(int line) {
        ++rows_;
        if (fault_) return;
        try {
            sink_.row(CsvRowView{line, fields_});
        } catch (const InputError&) {
            fault_ = std::current_exception();
        }
    }
    static void on_field(void* s, size_t len, void* data) {
        auto* r = static_cast<Rows*>(data);
        if (r->parsed_.empty()) {
            r->parsed_line_ = r->line_;
            r->text_.clear();
        }
        r->parsed_.push_back({r->text_.size(), s ? len : 0});
        if (s) r->text_.append(static_cast<const char*>(s), len);
    }
    static void on_row(int, void* data) {
        auto* r = static_cast<Rows*>(data);
        r->fields_.clear();
        for (auto [at, len] : r->parsed_) r->fields_.emplace_back(r->text_.data() + at, len);
        r->parsed_.clear();
        r->give(r->parsed_line_);
    }

    const std::string& path_;
    CsvSink& sink_;
    csv_parser parser_{};
    std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard_{nullptr, csv_free};
    int line_ = 0;         // the line being read
    bool open_row_ = false;  // libcsv holds a row begun on an earlier line
    size_t quotes_ = 0;    // the quotes of that row so far
    std::vector<std::string_view> fields_;  // the row being given
    // The fields libcsv gave of the row it is reading: where each starts in text_ and its length.
    std::vector<std::pair<size_t, size_t>> parsed_;
    std::string text_;
    int parsed_line_ = 0;
    size_t rows_ = 0;
    std::exception_ptr fault_;
};

}  // namespace

FileDigest read_csv_rows(const std::string& path, CsvSink& sink, size_t piece_bytes) {
    File file(path);
    std::vector<char> buf(std::max<size_t>(piece_bytes, 16) + kPastEnd);
    Rows rows(path, sink);
    Sha256Stream digest;
    std::future<void> digesting;  // of the bytes last read, beside the reading of their lines
    size_t at = 0, filled = 0;  // the bytes not yet read as lines: [at, filled)
    bool end = false, first = true;
    for (;;) {
        const void* nl = std::memchr(buf.data() + at, '\n', filled - at);
        if ((!nl || first) && !end) {  // read on, keeping the line begun
            if (digesting.valid()) digesting.get();
            std::memmove(buf.data(), buf.data() + at, filled - at);
            filled -= at;
            at = 0;
            if (filled + kPastEnd == buf.size()) buf.resize(buf.size() * 2);
            const size_t n = file.read(buf.data() + filled, buf.size() - kPastEnd - filled);
            digesting = std::async(std::launch::async, [&digest, bytes = std::string_view(buf.data() + filled, n)] {
                digest.add(bytes);
            });
            filled += n;
            end = n == 0;
            if (first && (filled >= 3 || end)) {
                first = false;
                if (filled >= 3 && std::memcmp(buf.data(), "\xEF\xBB\xBF", 3) == 0) at = 3;
                // The rows as many as the first piece's lines in the whole file, up to kMostExpected.
                const double lines = static_cast<double>(std::count(buf.data(), buf.data() + filled, '\n'));
                const double whole = filled ? std::max(1.0, static_cast<double>(file.size()) / static_cast<double>(filled)) : 1.0;
                sink.expect(static_cast<size_t>(std::min(lines * whole * 1.05, kMostExpected)));
            }
            continue;
        }
        const size_t e = nl ? static_cast<size_t>(static_cast<const char*>(nl) - buf.data()) + 1 : filled;
        if (e == at) break;  // the end of the file
        rows.line(buf.data() + at, buf.data() + e);
        at = e;
    }
    if (digesting.valid()) digesting.get();
    rows.finish();
    return digest.finish();
}

}  // namespace netplan
