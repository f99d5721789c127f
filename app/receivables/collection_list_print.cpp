/*
 * Prints either collection list from the temporary work table. read_rows loads every row of
 * W_MIKAISHU in the order a Collection_Print names and turns each row into report-field texts.
 * print then passes them line by line to a Report_Lines inside Report_Print, and each page is
 * headed with its number and the creation date. The two entry points differ only in the
 * Collection_Print they pass. The unpaid flag adds the MKIN field and, after the last row, a line
 * with the sum of MKIN.
 */
#include "app/receivables/collection_list_print.h"

#include <optional>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_print.h"
#include "app/core/values/value_routines.h"
#include "app/receivables/report_lines.h"
#include "platform/db/database.h"

namespace orvane {
namespace db = platform::db;

namespace {

struct Collection_Print {
    const char* form;
    const char* document;
    const char* document_name;
    const char* title;  // of the preview
    // Appended as is after ORDER BY, so it must be valid SQL for W_MIKAISHU.
    const char* order;
    bool unpaid;  // the unpaid amount on every line and its total after the last
};

// A stored date as the list prints it, "yyyy/mm/dd".
std::string date_text(const db::Row& r, const char* column) {
    // Empty text when the stored value does not read as a date.
    const std::optional<Date> d = Date_From_Db_Text(r.text(column));
    return d ? Value_Text(*d) : std::string();
}

std::string trimmed(const db::Row& r, const char* column) {
    // A null value prints as an empty string.
    return Value_Text(Null_Conv(From_Db(r.value(column)), std::string()));
}

struct Collection_Line {
    // Report field prefixes paired with their text; each one is set on the row's line number.
    std::vector<std::pair<const char*, std::string>> texts;
    // Stays 0 when the list has no unpaid field, so the total adds nothing.
    Currency unpaid = 0;
};

std::vector<Collection_Line> read_rows(const Collection_Print& p) {
    std::vector<Collection_Line> out;
    // Every row is read into memory before the first line is placed.
    for (const db::Row& r : Temp_Db().query(std::string("SELECT * FROM W_MIKAISHU ORDER BY ") + p.order)) {
        Collection_Line line;
        line.texts = {
            {"L_CODE", Value_Text(From_Db(r.value("TSCD")))},
            {"L_TOKUISAKI", trimmed(r, "TSNAME")},
            {"L_SEIKYU_YMD", date_text(r, "SKDATE")},
            {"L_SEIKYU_NO", Value_Text(From_Db(r.value("SNO")))},
            {"L_SEIKYU_GAKU", Report_Amount_Text(To_Currency(From_Db(r.value("SKIN"))))},
            {"L_SEIKYU_HOUHOU", trimmed(r, "SKHOHONM")},
            {"L_KAISHU_SITE", Value_Text(From_Db(r.value("SKSITE")))},
            {"L_KAISHU_YMD", date_text(r, "KYDATE")},
        };
        if (p.unpaid) {
            line.unpaid = To_Currency(From_Db(r.value("MKIN")));
            line.texts.emplace_back("L_MIKAISHU_GAKU", Report_Amount_Text(line.unpaid));
        }
        out.push_back(std::move(line));
    }
    return out;
}

void print(const Collection_Print& p, QWidget* button) {
    const Report_Job job{Printer_Set_A4, p.document, p.title, p.form, Printer_Names[4], p.document_name};
    Report_Print(job, button, [&p](Report_Pages& pages) {
        // Called for each page that Report_Lines opens, and fills in its page number and the
        // creation date.
        Report_Lines lines(pages, [](const Object_Ref& form, int page) {
            Form_Set_Text(form, "H_PAGE", std::to_string(page));
            Form_Set_Text(form, "H_SAKUSEI_YMD", Report_Creation_Date_Text());
        });
        Currency total = 0;
        for (const Collection_Line& row : read_rows(p)) {
            // Advance gives the number of the next line, and every field of the row is set on that
            // line.
            const int n = lines.Advance();
            for (const auto& [prefix, text] : row.texts) lines.Set(prefix, n, text);
            total += row.unpaid;
        }
        // The total takes a line of its own, with only the unpaid field filled.
        if (p.unpaid) lines.Set("L_MIKAISHU_GAKU", lines.Advance(), Report_Amount_Text(total));
        lines.Finish();
    });
}

}  // namespace

void Mikaishu_List_Print(QWidget* button) {
    print({"未回収一覧.FVF", "mikaishu.cid", "未回収一覧", "未回収一覧表", "KYDATE, TSCD", true}, button);
}

void KaishuYotei_List_Print(QWidget* button) {
    print({"回収予定.FVF", "kaishuyotei.cid", "回収予定", "回収予定", "TSCD, KYDATE", false}, button);
}

}  // namespace orvane
