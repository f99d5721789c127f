#pragma once
// What the receivables screens use of the parts that come after them: the
// balance list print of the report engine. That part installs its entry
// here when it is built into the program; until then the print button says
// plainly that printing is not available yet.

#include <functional>
#include <string>

#include "app/core/list_routines.h"
#include "app/core/value.h"

class QWidget;

namespace orvane {

// Prints the balance list of month `month` from the rows of `rows`: "" when
// done, otherwise the message to show.
using Zandaka_List_Print_Entry = std::function<std::string(const List_Query& rows, const Date& month)>;
void Set_Zandaka_List_Print(Zandaka_List_Print_Entry entry);

inline constexpr const char* kReportPrintNotAvailable = "印刷機能はまだ利用できません。";

// The print of the balance list; without the report engine the user is told
// so above `button`, and so is a failure of the print.
void Zandaka_List_Print(const List_Query& rows, const Date& month, QWidget* button);

}  // namespace orvane
