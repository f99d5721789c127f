#pragma once
// Files the program's texts name in several spellings ("LabelSheet.fvf",
// "LABELSHEET.FVF", "labelsheet.cid"): found whatever the case of their
// names on the disk.

#include <optional>
#include <string>

namespace orvane {

// The path of the regular file in `folder` whose name equals `name` without
// regard to ASCII case (the exact spelling first); nothing when there is
// none or the folder cannot be read.
std::optional<std::string> Find_File_Any_Case(const std::string& folder, const std::string& name);

}  // namespace orvane
