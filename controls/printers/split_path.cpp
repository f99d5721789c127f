/*
 * Splits a path at its last '/' and then at the file part's last dot, writing only the parts whose
 * pointers are given.
 */
#include "controls/printers/split_path.h"

namespace fvcore {

// For "dir/a.tar.gz": folder "dir/", name "a.tar", extension ".gz". For ".profile": the whole text
// is the name and the extension is empty.
void SplitPath(std::string_view path, std::string* drive, std::string* folder, std::string* name,
               std::string* extension) {
    const size_t slash = path.find_last_of('/');
    const size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view file = path.substr(name_start);
    const size_t dot = file.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    const size_t ext_start = dot == std::string_view::npos || dot == 0 ? file.size() : dot;
    if (drive) drive->clear();
    if (folder) *folder = std::string(path.substr(0, name_start));
    if (name) *name = std::string(file.substr(0, ext_start));
    if (extension) *extension = std::string(file.substr(ext_start));
}

}  // namespace fvcore
