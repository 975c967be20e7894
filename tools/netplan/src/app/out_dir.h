// out_dir.h -- an output folder that appears whole or not at all.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace netplan {

class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The files are written into a fresh temporary folder beside OUT_DIR; commit() puts that folder in
// OUT_DIR's place. Until then OUT_DIR is untouched, and a folder that is not committed is removed
// with everything in it. An existing OUT_DIR is replaced only when it is empty or holds nothing but
// the files of an earlier run (`ours`), so a mistyped --out cannot erase a folder of other files.
class OutputFolder {
public:
    OutputFolder(const std::string& out_dir, std::vector<std::string> ours);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::filesystem::path& dir() const { return tmp_; }
    std::filesystem::path file(const std::string& name) const { return tmp_ / name; }
    void commit();

private:
    bool replaceable() const;
    std::filesystem::path out_, tmp_;
    std::vector<std::string> ours_;
    bool committed_ = false;
};

}  // namespace netplan
