#pragma once
// Texts of a slip in the form the relay site takes them: full-width, on one
// line.

#include <string>

#include "app/core/values/value.h"

namespace orvane {

// "" for a blank value; otherwise the trimmed text with every CR LF made
// "|" and then every character that has a full-width form made full-width
// (so a line break arrives as "｜"). A lone CR or LF stays as it is.
std::string Jftd_Text_Clean(const Value& v);

}  // namespace orvane
