// out_dir.h -- an output folder that appears whole or not at all, and replaces only what netplan
// wrote itself.
#pragma once

#include "folder/output_error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace netplan {

// Why `out_dir` may never be an output folder (a usage error): it is empty, or it is, or holds,
// the input folder or file, one of the input's files however reached (a link into OUT_DIR), the
// current folder, the root or the home folder. Nothing when it may be.
std::optional<std::string> unsafe_out_dir(const std::string& out_dir, const std::string& input);

// The files are written into a fresh temporary folder beside OUT_DIR (missing parents are
// created, the folder's mode follows the umask); commit() writes the stamp of the files asked for
// with file() and puts the folder in OUT_DIR's place. Until then OUT_DIR is untouched, and what
// was not committed is removed, on an interrupt too. An existing OUT_DIR is replaced only when it
// is empty or holds nothing but unchanged files of its stamp, unless `overwrite`; it is moved
// aside whole and checked again there, and of it only what may be replaced is removed: the stamped
// files still unchanged, or with `overwrite` what it held when it was moved aside.
class OutputFolder {
public:
    OutputFolder(const std::string& out_dir, bool overwrite, std::string version);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // The path to write output `name` to; the name joins the files of the stamp.
    std::filesystem::path file(const std::string& name);
    const std::vector<std::string>& files() const { return files_; }
    // Throws OutputError with OUT_DIR as it was, or, when something reached the earlier folder
    // while it was being removed, with the new outputs in place and the earlier folder kept beside
    // them (the message names it).
    void commit();

private:
    void discard();
    void check_replaceable(const std::filesystem::path& dir, const char* when) const;
    void remove_earlier(const std::filesystem::path& old, const std::vector<std::string>& replaced);
    std::filesystem::path out_, tmp_;
    std::vector<std::filesystem::path> made_parents_;  // outermost first
    std::vector<std::string> files_;
    bool overwrite_;
    std::string version_;
    bool committed_ = false;
};

}  // namespace netplan
