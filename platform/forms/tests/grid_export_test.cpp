// The grid's export read back by an independent reader (openpyxl): sheet
// name, header, values with their types and formats, every row.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_export.h"
#include "testsupport/testsupport.h"

namespace pf = platform::forms;
namespace db = platform::db;

namespace {

// Prints the workbook as the reader sees it: sheet names, then per row the
// cells as "type:value" (number formats of numbers after a "|").
constexpr const char* kDumpWorkbook = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print("sheets=" + ",".join(wb.sheetnames))
ws = wb.worksheets[0]
print("rows=%d cols=%d" % (ws.max_row, ws.max_column))
for row in ws.iter_rows():
    cells = []
    for c in row:
        v = c.value
        if v is None: cells.append("none")
        elif isinstance(v, bool): cells.append("bool:%s" % v)
        elif isinstance(v, (int, float)): cells.append("num:%g|%s" % (v, c.number_format))
        else: cells.append("str:%s" % v)
    print("\t".join(cells))
)";

// Builds a database file with three rows: quotes with half-width kana, an empty name, a NULL, a
// negative amount and markup characters. The grid binds to it through the data control with five
// visible columns and one hidden column.
class GridExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }

    void SetUp() override {
        db::Database d(file, db::OpenMode::Create);
        // FLG holds -1 for a ticked box and 0 for an empty one, and these come back as True and
        // False in the workbook.
        d.execute("CREATE TABLE C (TSCD INTEGER, TSNAME TEXT, TSTEL1 TEXT, ZAN INTEGER, FLG INTEGER, HIDE TEXT)");
        d.execute("INSERT INTO C VALUES (1, '花子 \"はな\" ｶﾌﾞｼｷｶﾞｲｼｬ', '03', 1234567, -1, 'x')");
        d.execute("INSERT INTO C VALUES (2, '', NULL, -500, 0, 'y')");
        d.execute("INSERT INTO C VALUES (30, '<&>', '045', 0, 0, 'z')");
        data.Set_ConnectionString(file.string());
        data.Set_RecordSource("SELECT * FROM C ORDER BY TSCD");
        // The hidden column is left out of the export, which is why the workbook has 5 columns.
        pf::GridColumn hidden("隠し", "HIDE", 3);
        hidden.hidden = true;
        grid.Set_Columns({{"コード", "TSCD", 7.5, pf::GridCellKind::Number},
                          {"得意先名", "TSNAME", 26},
                          {"市外", "TSTEL1", 6},
                          {"売掛残", "ZAN", 9, pf::GridCellKind::Amount},
                          {"印", "FLG", 3, pf::GridCellKind::CheckBox},
                          hidden});
        grid.Set_DataSource(&data);
        data.Refresh();
    }

    // Runs the reader script on the workbook; a failing run is reported together with its output.
    std::string dump(const std::filesystem::path& xlsx) {
        const testsupport::ProcessResult r = testsupport::run_python(kDumpWorkbook, {xlsx.string()});
        EXPECT_EQ(r.exit_code, 0) << r.out;
        return r.out;
    }

    testsupport::TempDir dir;
    std::filesystem::path file = dir / "data.db";
    pf::GridDataControl data;
    pf::Grid grid;
};

TEST_F(GridExportTest, WorkbookHoldsHeaderAndEveryRowWithNumbersAsNumbers) {
    const std::filesystem::path out = dir / "得意先一覧.xlsx";
    ASSERT_TRUE(grid.Export_Excel(out.string(), "得意先一覧"));
    // The script prints 1234567 with %g, so it appears as 1.23457e+06 with the #,##0 format. The
    // empty string and the NULL both read back as empty cells, and "03" stays a string, keeping
    // its leading zero.
    EXPECT_EQ(dump(out),
              "sheets=得意先一覧\n"
              "rows=4 cols=5\n"
              "str:コード\tstr:得意先名\tstr:市外\tstr:売掛残\tstr:印\n"
              "num:1|General\tstr:花子 \"はな\" ｶﾌﾞｼｷｶﾞｲｼｬ\tstr:03\tnum:1.23457e+06|#,##0\tbool:True\n"
              "num:2|General\tnone\tnone\tnum:-500|#,##0\tbool:False\n"
              "num:30|General\tstr:<&>\tstr:045\tnum:0|#,##0\tbool:False\n");
    // No file with ".partial" in its name may remain in the folder after the export.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << "no leftovers";
}

TEST_F(GridExportTest, LargeResultIsExportedWhole) {
    {
        db::Database d(file);
        // 5000 rows, codes 100 to 5099, are added in one transaction; with the 3 rows from SetUp
        // and the header that makes 5004 rows.
        auto tx = d.begin();
        for (int i = 100; i < 5100; ++i)
            d.execute("INSERT INTO C VALUES (?, ?, '03', ?, 0, '')",
                      {std::int64_t{i}, "客" + std::to_string(i), std::int64_t{i}});
        tx.commit();
    }
    // The data is read again after the commit, so the grid holds all 5003 rows before the export.
    data.Refresh();
    const std::filesystem::path out = dir / "list.xlsx";
    ASSERT_TRUE(grid.Export_Excel(out.string(), "list"));
    const std::string text = dump(out);
    EXPECT_NE(text.find("rows=5004 cols=5"), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("num:5099|General\tstr:客5099"), std::string::npos);
}

TEST_F(GridExportTest, FailedExportReportsFailureAndKeepsAnExistingFile) {
    // A folder that does not exist makes the export return false.
    EXPECT_FALSE(grid.Export_Excel((dir / "no such folder" / "x.xlsx").string(), "x"));

    const std::filesystem::path out = dir / "kept.xlsx";
    testsupport::write_file(out, "earlier");
    // Read and execute only: the folder can be listed and its files opened, but no file can be
    // created or renamed in it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool written = grid.Export_Excel(out.string(), "x");
    // Full permissions are restored before the checks, so the temporary folder can still be
    // removed afterwards.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    if (::geteuid() != 0) {  // root writes into read-only folders anyway
        EXPECT_FALSE(written);
        EXPECT_EQ(testsupport::read_file(out), "earlier");
    }
}

TEST(GridSheetName, MadeValidForAWorkbook) {
    struct Case {
        std::string title, expected;
    };
    const Case cases[] = {
        {"得意先一覧", "得意先一覧"},
        {"a[b]:c*d?e/f\\g", "a_b__c_d_e_f_g"},
        {"'引用'", "引用"},
        {"", "Sheet1"},
        {"''", "Sheet1"},
        {std::string(40, 'x'), std::string(31, 'x')},
        {"入金一覧（２０１０年１月分）とその他の長い表題です、切られますよね",
         "入金一覧（２０１０年１月分）とその他の長い表題です、切られます"},
    };
    for (const Case& c : cases) EXPECT_EQ(pf::grid_sheet_name(c.title), c.expected) << c.title;
}

}  // namespace
