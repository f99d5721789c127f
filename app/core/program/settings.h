#pragma once
// The shop's settings row and the fixed tables filled at start-up.

#include <functional>
#include <optional>
#include <string>

namespace platform::db {
class Database;
}

namespace orvane {

// Creates the settings row M_SYSTEM and the print switches M_SYSTEM_NOHINSHO
// of DATA.mdb when M_SYSTEM is empty; an existing row is never touched.
// The new row starts with tax 5 percent rounded down (Taxkbn 0), today as
// installation date, the first day of last month as last closed month, and
// the system's default printer for all four documents. A failure ends the
// program through the fatal-error report ("System_Table_Create").
void System_Table_Create();

// Loads the settings row into System_Rec and Printer_Names, with the names of
// the default methods and slip kind, and sets Layout_Ptnno to 1. A missing
// row, or a Null where a value is required (Kno, Tax, Taxkbn, Kshoho, Kzhoho,
// INITKZKBN, Skhoho, Urkbn, UrMeisai, INSTALL_DATE, GTDATE, JTESU, AUTOCHECK),
// raises std::runtime_error naming it.
void System_Load();

// Whether the settings row of `data_db` (a DATA.mdb from elsewhere, before
// it takes the live file's place) loads as System_Load loads it: nothing
// when it does, else a Japanese description naming the column
// ("表 M_SYSTEM の設定の行で、列 INSTALL_DATE に値がありません。").
std::optional<std::string> Settings_Row_Problem(platform::db::Database& data_db);

// Counts the loads of the settings row: a screen that shows the settings
// notes it, and after something else has loaded them again (a received
// database, another screen's confirm) shows them afresh instead of writing
// what it still shows over them.
unsigned System_Load_Count();

// The pale row colours and the document titles of the layouts.
void Color_Table_Init();
void Denshu_Title_Init();

// Where a new settings row gets the default printer's name from; the
// printing layer installs its own. Without one the names stay empty.
void Set_Default_Printer_Source(std::function<std::string()> source);

}  // namespace orvane
