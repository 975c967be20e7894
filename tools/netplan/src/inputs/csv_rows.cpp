#include "inputs/csv_rows.h"

#include "inputs/input_error.h"

#include <csv.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace netplan {
namespace {

// How a line's bytes are read: most lines hold no byte that libcsv reads other than as text or a
// separator, and are split at their commas here; a line with a quote, a space, a tab or a carriage
// return not ending it goes to libcsv, as does every line of a row that a quote keeps open.
enum ByteClass : unsigned char { kText, kComma, kLibcsv };
constexpr std::array<unsigned char, 256> kClass = [] {
    std::array<unsigned char, 256> c{};
    c[static_cast<unsigned char>(',')] = kComma;
    for (char b : {'"', ' ', '\t', '\r'}) c[static_cast<unsigned char>(b)] = kLibcsv;
    return c;
}();

// Splits [s, e) at its commas into `out`; false when it holds a byte for libcsv.
bool split_plain(const char* s, const char* e, std::vector<std::string_view>& out) {
    out.clear();
    const char* f = s;
    for (const char* p = s; p < e; ++p) {
        const unsigned char k = kClass[static_cast<unsigned char>(*p)];
        if (k == kText) continue;
        if (k == kLibcsv) return false;
        out.emplace_back(f, static_cast<size_t>(p - f));
        f = p + 1;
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

    // Up to n bytes into b; 0 at the end. A folder reads as no bytes.
    size_t read(char* b, size_t n) {
        for (;;) {
            const ssize_t got = ::read(fd_, b, n);
            if (got >= 0) return static_cast<size_t>(got);
            if (errno == EINTR) continue;
            if (errno == EISDIR) return 0;
            throw InputError(path_, 0, 0, "cannot read the file");
        }
    }
    // The lines that are not empty, reading the file once from its start and going back there;
    // 0 when the file cannot be read twice (a pipe).
    size_t count_lines(std::vector<char>& buf) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
        size_t lines = 0;
        char last = '\n';
        for (size_t n; (n = read(buf.data(), buf.size())) > 0;) {
            const char* b = buf.data();
            lines += b[0] == '\n' && last != '\n';
            for (size_t i = 1; i < n; ++i) lines += (b[i] == '\n') & (b[i - 1] != '\n');
            last = b[n - 1];
        }
        if (::lseek(fd_, 0, SEEK_SET) != 0) throw InputError(path_, 0, 0, "cannot read the file");
        return lines + (last != '\n');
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
    std::vector<char> buf(std::max<size_t>(piece_bytes, 16));
    if (const size_t lines = file.count_lines(buf)) sink.expect(lines - 1);
    Rows rows(path, sink);
    Sha256Stream digest;
    size_t at = 0, filled = 0;  // the bytes not yet read as lines: [at, filled)
    bool end = false, first = true;
    for (;;) {
        const void* nl = std::memchr(buf.data() + at, '\n', filled - at);
        if ((!nl || first) && !end) {  // read on, keeping the line begun
            std::memmove(buf.data(), buf.data() + at, filled - at);
            filled -= at;
            at = 0;
            if (filled == buf.size()) buf.resize(buf.size() * 2);
            const size_t n = file.read(buf.data() + filled, buf.size() - filled);
            digest.add({buf.data() + filled, n});
            filled += n;
            end = n == 0;
            if (first && (filled >= 3 || end)) {
                first = false;
                if (filled >= 3 && std::memcmp(buf.data(), "\xEF\xBB\xBF", 3) == 0) at = 3;
            }
            continue;
        }
        const size_t e = nl ? static_cast<size_t>(static_cast<const char*>(nl) - buf.data()) + 1 : filled;
        if (e == at) break;  // the end of the file
        rows.line(buf.data() + at, buf.data() + e);
        at = e;
    }
    rows.finish();
    return digest.finish();
}

}  // namespace netplan
