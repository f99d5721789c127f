/*
 * Tidies a stored value the way a slip's save writes customer texts, with Null becoming "" and
 * strings trimmed, so Same_As_Saved compares values ignoring only that tidying.
 */
#include "app/core/values/text_as_saved.h"

#include <string>

#include "app/core/values/value_routines.h"

namespace orvane {

namespace db = platform::db;

db::Value Text_As_Saved(const db::Value& v) {
    if (std::holds_alternative<db::Null>(v)) return std::string();
    if (const std::string* text = std::get_if<std::string>(&v)) return Trim_Text(*text);
    return v;
}

bool Same_As_Saved(const db::Value& a, const db::Value& b) { return Text_As_Saved(a) == Text_As_Saved(b); }

}  // namespace orvane
