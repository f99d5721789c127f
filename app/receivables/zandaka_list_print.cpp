/*
 * Prints the balance list that the receivables screen shows. read_rows runs the screen's statement
 * once and copies every row out before any line is written. Report_Lines then writes one line per
 * row, and its page callback fills the page number, the month and the creation date on each page
 * it begins. Each amount is also added to a running total in the same column order, and one last
 * line carries the count of customers and the five sums.
 */
#include "app/receivables/zandaka_list_print.h"

#include <array>
#include <vector>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_print.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"
#include "app/receivables/report_lines.h"
#include "platform/db/database.h"

namespace orvane {
namespace db = platform::db;

namespace {

// The five amounts of a balance row, in the order the page shows them.
constexpr std::array<const char*, 5> kColumns = {"ZENZAN", "NYUKIN", "URIAGE", "TAX", "TOZAN"};
// Paired with kColumns index by index: the amount read from kColumns[i] is printed into the form
// object kObjects[i], so TOZAN lands in L_TOUZAN.
constexpr std::array<const char*, 5> kObjects = {"L_ZENZAN", "L_NYUKIN", "L_URIAGE", "L_TAX", "L_TOUZAN"};

// One row of the statement, copied out so that the query is finished before printing starts.
struct Balance_Line {
    std::string code, name;
    std::array<Currency, 5> amounts{};
};

// The rows as the grid shows them, read whole before the first page.
std::vector<Balance_Line> read_rows(const List_Query& rows) {
    db::Database& live = Data_Db();
    // Held for as long as the query runs, since an earlier month's statement reads the archive
    // rather than the live tables.
    Attached_Archive archive(live);
    std::vector<Balance_Line> out;
    for (const db::Row& r : live.query(rows.sql, rows.params)) {
        Balance_Line line;
        line.code = Value_Text(From_Db(r.value("TSCD")));
        line.name = One_Line_Text(From_Db(r.value("TSNAME")));
        // The five amounts are taken in kColumns order, which is the index order that the totals
        // and kObjects use as well.
        for (std::size_t i = 0; i < kColumns.size(); ++i) line.amounts[i] = To_Currency(From_Db(r.value(kColumns[i])));
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace

void Zandaka_List_Print(const List_Query& rows, const Date& month, QWidget* button) {
    const Report_Job job{Printer_Set_A4, "Zandaka.cid", "残高一覧表", "売掛残高一覧表.FVF", Printer_Names[4]};
    Report_Print(job, button, [&](Report_Pages& pages) {
        Report_Lines lines(pages, [&month](const Object_Ref& form, int page) {
            Form_Set_Text(form, "H_PAGE", std::to_string(page));
            Form_Set_Text(form, "H_NENGETU", Month_Text(month));
            Form_Set_Text(form, "H_SAKUSEI_YMD", Report_Creation_Date_Text());
        });
        // Totals in the same index order as kObjects; count is the number of printed rows, one per
        // customer.
        std::array<Currency, 5> totals{};
        std::int64_t count = 0;
        for (const Balance_Line& row : read_rows(rows)) {
            const int n = lines.Advance();
            lines.Set("L_CODE", n, row.code);
            lines.Set("L_TOKUISAKI", n, row.name);
            for (std::size_t i = 0; i < kObjects.size(); ++i) {
                lines.Set(kObjects[i], n, Report_Amount_Text(row.amounts[i]));
                totals[i] += row.amounts[i];
            }
            ++count;
        }
        // The total line is written even when there are no rows, and then shows a count of 0 and
        // zero sums.
        const int n = lines.Advance();
        lines.Set("L_CODE", n, "");
        // The count and the word for total share the name column, and the code column is left
        // blank.
        lines.Set("L_TOKUISAKI", n, "　　　　　件数 " + Report_Amount_Text(count) + "件　　合計");
        for (std::size_t i = 0; i < kObjects.size(); ++i) lines.Set(kObjects[i], n, Report_Amount_Text(totals[i]));
        lines.Finish();
    });
}

}  // namespace orvane
