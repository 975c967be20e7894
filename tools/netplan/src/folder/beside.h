// beside.h -- what a run creates beside its output before putting it in place: the missing parent
// folders and fresh temporary names, made with the mode a plain mkdir or open would give and
// registered for interrupts.
#pragma once

#include "folder/folder_entry.h"

#include <filesystem>
#include <string>
#include <vector>

namespace netplan {

// Creates the missing parents of `target`, outermost first, and returns them; each is removed by
// an interrupt while it is empty. Throws OutputError naming `what` and the system's reason.
std::vector<std::filesystem::path> make_parents(const std::filesystem::path& target, const std::string& what);

// Removes the parents `made` returned that are still empty, innermost first; an interrupt no
// longer removes any of them.
void drop_parents(const std::vector<std::filesystem::path>& made, bool remove);

// A new empty folder beside `target`, named ".NAME.KIND-XXXXXX" (mkdtemp).
std::filesystem::path fresh_folder_beside(const std::filesystem::path& target, const char* kind);

// A new file beside `target`, named ".NAME.tmp-XXXXXX", created exclusively (never an existing
// name, never through a link), open for writing; removed by an interrupt until keep_on_interrupt.
struct FreshFile {
    std::filesystem::path path;
    Fd fd;
};
FreshFile fresh_file_beside(const std::filesystem::path& target);

}  // namespace netplan
