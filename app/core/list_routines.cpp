/*
 * Holds list helpers shared by the list screens. List_RowSet reloads a grid from its data control
 * and keeps its scroll position. List_Print_Header builds a print-out's header line. Excel_Open
 * hands a file to an outside program and shows a message when that fails.
 */
#include "app/core/list_routines.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/core/date_routines.h"
#include "app/core/dialogs.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/message_box.h"

namespace orvane {
namespace pf = platform::forms;

void List_RowSet(pf::GridDataControl& data, pf::Grid& grid, std::int64_t key) {
    try {
        Hourglass(-1);
        // The top row is read before the refresh, so the view stays where it was unless the key is
        // found.
        int top = grid.TopRow();
        grid.Set_ReDraw(false);
        data.Refresh();
        grid.Set_MaxRows(static_cast<int>(data.RecordCount()));
        grid.Refresh();
        grid.Set_UserColAction(1);
        if (key != 0) {
            // Column 1 is searched for the key's text over every row; only a positive result
            // replaces the saved top row.
            const int found = grid.SearchCol(1, 1, grid.MaxRows(), std::to_string(key), 0);
            if (found > 0) top = found;
        }
        grid.Set_TopRow(top);
        grid.Set_ReDraw(true);
        Hourglass(0);
    } catch (...) {
        Fatal_Error("List_RowSet");
    }
}

std::string List_Print_Header(std::string_view title) {
    static constexpr const char* kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const Date today = Today();
    // c_encoding gives 0 for Sunday to 6 for Saturday, the order of kWeekdays.
    const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(today)).c_encoding();
    char date[16];
    std::snprintf(date, sizeof date, "%04d/%02u/%02u", static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    // The result is the title, twenty spaces, then the date and weekday in brackets, such as
    // "[YYYY/MM/DD 月]" for a Monday.
    return std::string(title) + std::string(20, ' ') + "[" + date + " " + kWeekdays[weekday] + "]";
}

std::string Excel_Open_Error_Text(const std::string& file) {
    return "このPCにはMicrosoft社のEXCELがｲﾝｽﾄｰﾙされていないか、EXCELが正常に自動起動しません。\r\n" + file +
           "\r\nにﾃﾞｰﾀを保存します。";
}

bool Excel_Open(const std::string& file) {
    // A set, non-empty ORVANE_FILE_OPENER names the program to start; otherwise xdg-open is used.
    const char* configured = std::getenv("ORVANE_FILE_OPENER");
    const QString opener = configured && *configured ? QString::fromLocal8Bit(configured) : QStringLiteral("xdg-open");
    // Detached: the spreadsheet program outlives this call and the program.
    if (QProcess::startDetached(opener, {QString::fromStdString(file)})) return true;
    pf::message_box(Excel_Open_Error_Text(file), pf::MsgButtons::Ok, "EXCEL ERROR");
    return false;
}

}  // namespace orvane
