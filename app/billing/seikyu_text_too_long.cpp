/*
 * Builds the message through Too_Long_To_Read_Reason, with 請求書 as the document.
 */
#include "app/billing/seikyu_text_too_long.h"

#include "app/core/reports/whole_print_lines.h"

namespace orvane {

Seikyu_Text_Too_Long::Seikyu_Text_Too_Long(std::string_view what_is_long)
    : std::runtime_error(Too_Long_To_Read_Reason(what_is_long, "請求書")) {}

}  // namespace orvane
