#include "folder/beside.h"

#include "folder/interrupt.h"
#include "folder/output_error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace netplan {
namespace fs = std::filesystem;
namespace {

mode_t current_umask() {
    const mode_t m = umask(0);
    umask(m);
    return m;
}

std::string pattern_beside(const fs::path& target, const char* kind) {
    std::string name = ".";
    name.append(target.filename().string()).append(".").append(kind).append("-XXXXXX");
    return (target.parent_path() / name).string();
}

}  // namespace

std::vector<fs::path> make_parents(const fs::path& target, const std::string& what) {
    std::error_code ec;
    std::vector<fs::path> missing, made;
    for (fs::path p = target.parent_path(); !p.empty() && !fs::exists(fs::symlink_status(p, ec));
         p = p.parent_path())
        missing.insert(missing.begin(), p);
    auto lock = interrupt_lock();
    for (const fs::path& p : missing) {
        if (!fs::create_directory(p, ec) && ec) {
            lock.unlock();
            drop_parents(made, true);
            throw OutputError(what + ": cannot create the folder " + p.string() + ": " + ec.message());
        }
        made.push_back(p);
        remove_on_interrupt(p, false);
    }
    return made;
}

void drop_parents(const std::vector<fs::path>& made, bool remove) {
    auto lock = interrupt_lock();
    std::error_code ec;
    for (auto p = made.rbegin(); p != made.rend(); ++p) {
        if (remove) fs::remove(*p, ec);  // only when empty
        keep_on_interrupt(*p);
    }
}

fs::path fresh_folder_beside(const fs::path& target, const char* kind) {
    std::string pattern = pattern_beside(target, kind);
    if (!mkdtemp(pattern.data()))
        throw OutputError(target.string() + ": cannot create a folder beside it: " + std::strerror(errno));
    chmod(pattern.c_str(), 0777 & ~current_umask());
    return pattern;
}

FreshFile fresh_file_beside(const fs::path& target) {
    std::string pattern = pattern_beside(target, "tmp");
    auto lock = interrupt_lock();
    Fd fd(mkostemp(pattern.data(), O_CLOEXEC));  // O_CREAT | O_EXCL: a name of its own
    if (!fd) throw OutputError(target.string() + ": cannot create a file beside it: " + std::strerror(errno));
    fchmod(fd.get(), 0666 & ~current_umask());
    remove_on_interrupt(pattern, false);
    return {pattern, std::move(fd)};
}

}  // namespace netplan
