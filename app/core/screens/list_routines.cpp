/*
 * Shared list-screen routines: a list query is bound to a grid data control, then List_RowSet
 * reruns it, sizes the grid to the record count and restores the scroll position or jumps to a key
 * row. List_Print fixes the print layout, asks for the page count and prints; List_Export_Excel
 * writes an .xlsx file to the temp folder and hands it to Excel_Open, which starts an external
 * opener. Failures reach the user through the shared error and message dialogs, and an export
 * error only through the log.
 */
#include "app/core/screens/list_routines.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/values/date_routines.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_print.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {
namespace pf = platform::forms;

void List_Query_Set(pf::GridDataControl& data, const List_Query& query) {
    data.Set_RecordSource(query.sql, query.params);
    // An empty count_sql leaves whatever count source the control already had in place.
    if (!query.count_sql.empty()) data.Set_CountSource(query.count_sql, query.count_params);
}

void List_RowSet(pf::GridDataControl& data, pf::Grid& grid, std::int64_t key) {
    try {
        Hourglass(-1);
        // Read before the refresh, so that without a matching key the grid returns to the row it
        // showed.
        int top = grid.TopRow();
        grid.Set_ReDraw(false);
        data.Refresh();
        // The grid's row count follows the fresh record count, so the key search below covers
        // every row.
        grid.Set_MaxRows(static_cast<int>(data.RecordCount()));
        grid.Refresh();
        grid.Set_UserColAction(1);
        if (key != 0) {
            // Searches column 1, rows 1 to MaxRows, for the key's decimal text; a positive result
            // is the matching row, and anything else keeps the saved top row.
            const int found = grid.SearchCol(1, 1, grid.MaxRows(), std::to_string(key), 0);
            if (found > 0) top = found;
        }
        grid.Set_TopRow(top);
        // Redraw is switched back on only after the top row is set, so the grid appears once,
        // already scrolled.
        grid.Set_ReDraw(true);
        Hourglass(0);
    } catch (...) {
        Fatal_Error("List_RowSet");
    }
}

std::string List_Print_Header(std::string_view title) {
    static constexpr const char* kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const Date today = Today();
    // c_encoding numbers Sunday 0 to Saturday 6, the same order as kWeekdays: 2024-01-01, a
    // Monday, gives 1 and "月".
    const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(today)).c_encoding();
    char date[16];
    // Year, month and day are zero-padded to 4, 2 and 2 digits, 10 characters in all, which fits
    // the 16-byte buffer.
    std::snprintf(date, sizeof date, "%04d/%02u/%02u", static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    return std::string(title) + std::string(20, ' ') + "[" + date + " " + kWeekdays[weekday] + "]";
}

std::string Excel_Open_Error_Text(const std::string& file) {
    return "このPCにはMicrosoft社のEXCELがｲﾝｽﾄｰﾙされていないか、EXCELが正常に自動起動しません。\r\n" + file +
           "\r\nにﾃﾞｰﾀを保存します。";
}

bool Excel_Open(const std::string& file) {
    const char* configured = std::getenv("ORVANE_FILE_OPENER");
    // An unset or empty variable both fall back to xdg-open.
    const QString opener = configured && *configured ? QString::fromLocal8Bit(configured) : QStringLiteral("xdg-open");
    // Detached: the spreadsheet program outlives this call and the program.
    if (QProcess::startDetached(opener, {QString::fromStdString(file)})) return true;
    // Shows where the file was saved, so the data can still be found when no program opens it.
    pf::message_box(Excel_Open_Error_Text(file), pf::MsgButtons::Ok, "EXCEL ERROR");
    return false;
}

void List_Print(platform::forms::Grid& grid, std::string_view title, QWidget* button) {
    // The whole layout is set before the pages are counted: the margins and
    // the header line take room, and the count asked must be the count printed.
    grid.Set_PrintColHeaders(true);
    grid.Set_PrintMarginLeft(720);
    grid.Set_PrintMarginTop(720);
    grid.Set_PrintMarginRight(720);
    grid.Set_PrintAbortMsg("印刷の中止");
    grid.Set_PrintHeader(List_Print_Header(title));
    grid.Set_PrintJobName(std::string(title));
    const platform::forms::GridPrintPlan plan = grid.Print_Plan();
    // An unreadable plan returns before the question, so the user is never asked to confirm pages
    // that would not be printed.
    if (!plan.readable) {
        // Told before anything is printed: letters too small to read help nobody.
        std::string message = List_Paper_Too_Small_Text;
        Err_Dialog_Show(message, button, Place_Above_Left_Aligned);
        return;
    }
    const std::string question = "画面の内容を[通常使うプリンタ]で印刷します。\r\n合計　" + std::to_string(plan.pages) +
                                 " ﾍﾟｰｼﾞ印刷します。\r\nよろしいですか？";
    if (!Msg_Dialog_Yes("印刷確認", question, button, Yes_Is::Safe)) return;

    // A print the user stopped through the abort text counts as intended, so only a print that
    // failed without being stopped is reported.
    if (!grid.PrintSheet() && !grid.Print_Was_Stopped()) {
        // A print that never reached the printer is not passed over in silence.
        std::string message = "印刷できませんでした。\r\n通常使うプリンタを確認して下さい。";
        Err_Dialog_Show(message, button, Place_Above_Left_Aligned);
    }
}

void List_Export_Excel(platform::forms::Grid& grid, const std::string& title, QWidget* button, QWidget* screen) {
    // An empty grid exports nothing and asks nothing.
    if (grid.MaxRows() < 1) return;
    if (!Msg_Dialog_Yes("確認", "EXCELﾌｧｲﾙを出力します。", button, Yes_Is::Safe)) return;
    // The screen stays disabled while the file is written, so nothing on it can be used in the
    // meantime.
    screen->setEnabled(false);
    try {
        // The title is both the file name and, below, the sheet name; a second export with the
        // same title writes to the same path.
        const std::string file = Temp_Folder + "/" + title + ".xlsx";
        if (grid.Export_Excel(file, title)) {
            // Its result is not checked here, because Excel_Open already tells the user when the
            // file cannot be opened.
            Excel_Open(file);
        } else {
            std::string message = "EXCELへの出力に失敗しました。";
            Err_Dialog_Show(message, button, Place_Above_Left_Aligned);
        }
    } catch (const std::exception& e) {
        // Anything unexpected ends here too, with the screen usable again.
        platform::log::write("list_routines", "List_Export_Excel (" + title + "): " + e.what());
    }
    // Reached after a success, a reported failure or a logged std::exception alike.
    screen->setEnabled(true);
}

}  // namespace orvane
