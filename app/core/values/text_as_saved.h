#pragma once
// A customer's texts as a slip's save writes them back (name, postcode,
// address, phones): without the blanks around them, "" in place of Null.
// A row another terminal's slip only tidied so reads as it did; a check of
// what changed since a screen or a run read it compares them this way.

#include "platform/db/database.h"

namespace orvane {

// The value as a slip's save leaves it: "" for Null, a text trimmed of
// half-width blanks; any other value as it is.
platform::db::Value Text_As_Saved(const platform::db::Value& v);

// True when two stored values differ at most in what a slip's save tidies.
bool Same_As_Saved(const platform::db::Value& a, const platform::db::Value& b);

}  // namespace orvane
