#pragma once
// The text of a slip's line on an invoice: the recipient's name with " 様"
// when the slip went to somebody other than the customer, else the slip's
// goods text, both in half-width characters.

#include <string>

#include "app/core/values/value.h"

namespace orvane {

// Names that differ only in blanks, line breaks or full-width and
// half-width forms count as the same person; the recipient is shown in that
// compact form ("山田 太郎" as "山田太郎 様"). Each value may be Null.
std::string Seikyu_Line_Text(const Value& goods, const Value& customer, const Value& recipient);

}  // namespace orvane
