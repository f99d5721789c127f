#pragma once
// The list routines every list screen shares: the query of a list, the
// refresh of a list grid with its data control, print and export, and the
// opening of an exported file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"

class QWidget;

namespace platform::forms {
class Grid;
class GridDataControl;
}  // namespace platform::forms

namespace orvane {

// A list's statement with its bound parameters (every filter text goes in
// as a parameter, never into the statement), and, for a list whose own
// count would be slow, a statement that counts the same rows.
struct List_Query {
    std::string sql;
    std::vector<platform::db::Value> params;
    std::string count_sql = {};
    std::vector<platform::db::Value> count_params = {};
};

// Makes the query the data control's record source (and its count source,
// when it has one); the next Refresh runs it.
void List_Query_Set(platform::forms::GridDataControl& data, const List_Query& query);

// Runs the data control's query again and shows the result in the grid:
// the grid keeps its top row, or, when `key` is not 0 and column 1 holds
// that key's decimal text, scrolls so that the key's row is the top row.
// Header clicks sort the rows afterwards. A failure ends the program through
// the fatal-error report ("List_RowSet").
void List_RowSet(platform::forms::GridDataControl& data, platform::forms::Grid& grid, std::int64_t key);

// The page header of a list's print-out: the title, 20 blanks and today's
// date in brackets with the day of the week ("得意先一覧表" + 20 blanks +
// "[2009/04/03 金]").
std::string List_Print_Header(std::string_view title);

// A list screen's print command: asks with the page count beside `button`,
// then prints the grid on the default printer with the list margins, abort
// text and page header `title` (turned to landscape when only that keeps
// every value readable). When the printer's paper cannot hold the values at
// a readable size either way, says so beside the button and prints nothing.
// A print that never reached the printer is reported beside the button.
void List_Print(platform::forms::Grid& grid, std::string_view title, QWidget* button);

// The message of a list the default printer's paper is too small for.
inline constexpr const char* List_Paper_Too_Small_Text =
    "通常使うプリンタの用紙では、一覧を読める大きさの文字で印刷できません。\r\n"
    "より大きな用紙のプリンタを通常使うプリンタにして下さい。";

// A list screen's export command: asks beside `button`, writes the grid to
// `<Temp_Folder>/<title>.xlsx` with the title as sheet name and opens it; a
// failed export is reported beside the button. `screen` is disabled while
// the file is written.
void List_Export_Excel(platform::forms::Grid& grid, const std::string& title, QWidget* button, QWidget* screen);

// Opens an exported file with the desktop's default application for it
// (xdg-open; the environment variable ORVANE_FILE_OPENER names another
// program, which gets the path as its only argument). When the program
// cannot be started, says so in a message box ("EXCEL ERROR") that tells
// where the data was saved, and returns false.
bool Excel_Open(const std::string& file);

// The message shown when the file cannot be opened.
std::string Excel_Open_Error_Text(const std::string& file);

}  // namespace orvane
