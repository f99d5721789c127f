#pragma once
// SplitPath: a path's drive (always empty here: paths have no drive
// letters), folder (with its trailing separator), name and extension (with
// its dot). Each part is optional.

#include <string>
#include <string_view>

namespace fvcore {

void SplitPath(std::string_view path, std::string* drive, std::string* folder, std::string* name,
               std::string* extension);

}  // namespace fvcore
