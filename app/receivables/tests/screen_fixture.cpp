/*
 * Builds the `Screens` fixture and its helpers. `SetUp` connects to the database in the program
 * folder, creates and loads the system settings, and replaces the payment methods. It then adds
 * four customers and one invoice, and sets the last closed month. Tests use helpers that run
 * sqlite3 scripts on any of the three files, read a grid column, and queue answers to message
 * dialogs on a `DialogScript`. `TearDown` passes empty values to the two `Set_` hooks before the
 * folder itself is torn down.
 */
#include "app/receivables/tests/screen_fixture.h"

#include <QLabel>

#include "app/core/date_routines.h"
#include "app/core/settings.h"
#include "app/core/startup.h"
#include "app/core/system_records.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "platform/forms/grid.h"
#include "testsupport/sqlite_cli.h"

namespace receivables_test {

using namespace orvane;
namespace pf = platform::forms;

void Screens::SetUp() {
    ProgramFolder::SetUp();
    // A failed connection stops `SetUp` here, since every step after it works on the open
    // database.
    ASSERT_TRUE(DB_Connect());
    System_Table_Create();
    System_Load();
    // Deleting the existing payment methods first leaves exactly 1, 2 and 12, and the transaction
    // puts all the rows in or none.
    data(R"(
BEGIN;
DELETE FROM M_NYHOHO;
INSERT INTO M_NYHOHO (NYHOHO, NYHOHONM) VALUES (1, '現金'), (2, '振込'), (12, '手形振込');
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSADDR, KOZA, TSTEL1, TSTEL2, TSTEL3, KSHOHO, ZAN, SMDATE) VALUES
  (1, '山田花店', '東京都港区1-1', 'ﾔﾏﾀﾞﾊﾅｺ', '03', '1234', '5678', 1, 50000, '2009-12-20'),
  (2, '鈴木商店', '大阪市北区2-2', 'ｽｽﾞｷ', '06', '111', '2222', 1, 0, NULL),
  (3, '佐藤', '港区三田', NULL, '03', '999', '0000', 0, 100, NULL),
  (4, '100%ﾌﾗﾜｰ', '名古屋市中区', NULL, '052', '1234', '0001', 1, -300, NULL);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, TOTAL) VALUES (10, 1, '2009-12-20', '2009-12-25', 32400);
COMMIT;)");
    // This runs after the rows are in, so the stored month and `System_Rec` agree before any
    // screen opens.
    set_closed_month("2009-12-01");
}

void Screens::TearDown() {
    Set_Tokuisaki_Ment_Show({});
    Set_Motocho_Data_Create({});
    ProgramFolder::TearDown();
}

void Screens::set_closed_month(const std::string& gtdate) {
    data("UPDATE M_SYSTEM SET GTDATE = '" + gtdate + "';");
    // The result is dereferenced, so `gtdate` must be a date text `Date_From_Db_Text` accepts,
    // such as "2009-12-01".
    System_Rec.GTDATE = *Date_From_Db_Text(gtdate);
}

std::string Screens::run_sqlite(const std::filesystem::path& file, const std::string& script) {
    // Dropping the final line break lets a one-row result compare as "0" rather than "0\n".
    return testsupport::without_last_line_break(sql(file, script));
}

std::string Screens::data(const std::string& script) { return run_sqlite(data_mdb(), script); }
std::string Screens::old(const std::string& script) { return run_sqlite(old_mdb(), script); }
std::string Screens::temp(const std::string& script) { return run_sqlite(temp_mdb(), script); }

std::vector<std::string> Screens::column(QWidget* grid, int col) {
    auto* g = qobject_cast<pf::Grid*>(grid);
    std::vector<std::string> out;
    // Grid rows count from 1. A cell without text reads "?", and a widget that is not a `pf::Grid`
    // gives an empty list.
    for (int row = 1; g && row <= g->MaxRows(); ++row) out.push_back(g->GetText(col, row).value_or("?"));
    return out;
}

void Screens::answer(pf::DialogScript& script, int button, std::string* message) {
    // The action runs on the next dialog the script meets, not at once.
    script.act([button, message](QWidget& dialog) {
        if (message)
            if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
                *message = label->text().toStdString();
        // Button 1 clicks the control named "cmdButtons(1)".
        pf::click_control(dialog, "cmdButtons(" + std::to_string(button) + ")");
    });
}

void Screens::balloon(pf::DialogScript& script, std::string* message) {
    script.act([message](QWidget& dialog) {
        // The caption is written through `message` without a null check, so callers must pass one.
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            *message = label->text().toStdString();
        // The balloon's single button carries no index in its name.
        pf::click_control(dialog, "cmdButtons");
    });
}

}  // namespace receivables_test
