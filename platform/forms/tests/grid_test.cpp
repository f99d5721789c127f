// The grid bound to a real SQLite file: rows read in windows as they are
// shown, sorting by header click, top row, column search, check boxes,
// row colours from the data-fill event, code-filled rows, and that a grid
// on screen never keeps other connections from writing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/screen.h"
#include "platform/forms/simulate.h"
#include "testsupport/testsupport.h"

namespace pf = platform::forms;
namespace db = platform::db;

namespace {

// The windowing tests assume a result that needs more than one read window, so rows such as 500,
// 700, 845 and 900 lie well below the first screenful.
constexpr int kRows = 1000;

// Item i (1..kRows): NAME "品<i>" with a 4-digit number so names sort like
// numbers, AMT a signed amount, FLAG every third row, NOTE Null on even rows.
void make_items(const std::filesystem::path& file, int rows) {
    // Every test's SetUp calls this on a new file in its own temporary directory, so each test
    // starts from the same rows.
    db::Database d(file, db::OpenMode::Create);
    d.execute("CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY, NAME TEXT, AMT INTEGER, FLAG INTEGER, NOTE TEXT)");
    // The inserts are grouped in one transaction, and none of them is written until the commit at
    // the end.
    auto tx = d.begin();
    for (int i = 1; i <= rows; ++i) {
        char name[16];
        // The zero padding makes text order match number order for 1 to 9999. For example, 7
        // becomes "品0007", which sorts before "品0010".
        std::snprintf(name, sizeof name, "品%04d", i);
        const db::Value note = i % 2 == 0 ? db::Value(db::Null{}) : db::Value(std::string("memo") + std::to_string(i));
        // AMT is negated on multiples of 7, so row 7 holds -7000 and row 994, the last multiple of
        // 7 up to 1000, holds -994000. FLAG is -1 (Yes) on multiples of 3 and 0 elsewhere.
        d.execute("INSERT INTO ITEMS VALUES (?, ?, ?, ?, ?)",
                  {std::int64_t{i}, std::string(name), std::int64_t{(i % 7 == 0 ? -1 : 1) * i * 1000},
                   std::int64_t{i % 3 == 0 ? -1 : 0}, note});
    }
    tx.commit();
}

std::vector<pf::GridColumn> item_columns() {
    // Each entry gives caption, field, width, kind and an optional back colour. Grid column
    // numbers are 1-based in this order: 1 ID, 2 NAME, 3 AMT, 4 FLAG (check box), 5 NOTE. Only
    // column 1 has a colour of its own.
    return {
        {"コード", "ID", 6, pf::GridCellKind::Number, pf::rgb(255, 236, 223)},
        {"品名", "name", 12, pf::GridCellKind::Text},  // bound without regard to case
        {"金額", "AMT", 10, pf::GridCellKind::Amount},
        {"印", "FLAG", 3, pf::GridCellKind::CheckBox},
        {"備考", "NOTE", 10, pf::GridCellKind::Text},
    };
}

class GridTest : public ::testing::Test {
protected:
    // The application object must exist before any widget is built. It is made once for the whole
    // suite.
    static void SetUpTestSuite() { pf::ensure_application(); }

    // The file is created before the connection string names it. The data control and grid are
    // children of the window, so they are deleted with it. The grid is not bound here, so each
    // test binds it itself, or not at all.
    void SetUp() override {
        make_items(file, kRows);
        data = new pf::GridDataControl(&window);
        data->Set_ConnectionString(file.string());
        data->Set_RecordSource("SELECT * FROM ITEMS;");
        grid = new pf::Grid(&window);
        grid->Set_Columns(item_columns());
        grid->setGeometry(0, 0, 600, 300);
        window.resize(600, 340);
    }

    // Binds, refreshes and shows the grid, as a list screen's load does.
    void show_bound() {
        grid->Set_DataSource(data);
        data->Refresh();
        // The row count is not taken over by binding alone. It is set from the control's
        // RecordCount after the refresh.
        grid->Set_MaxRows(static_cast<int>(data->RecordCount()));
        window.show();
        pf::simulate::wait_until([&] { return grid->isVisible(); });
        // Lets the pending layout and paint events run before the test reads any cell.
        QApplication::processEvents();
    }

    // The members are declared in this order so file is initialised from dir. They are destroyed
    // in reverse, so the window, its data control and their connection go before the temporary
    // directory is removed.
    testsupport::TempDir dir;
    std::filesystem::path file = dir / "items.db";
    QWidget window;
    pf::GridDataControl* data = nullptr;
    pf::Grid* grid = nullptr;
};

TEST_F(GridTest, ShowsTheRecordsOfItsDataControlFormattedByColumnKind) {
    show_bound();
    EXPECT_EQ(data->RecordCount(), kRows);
    EXPECT_EQ(grid->MaxRows(), kRows);
    // GetText takes (column, row), both 1-based, and returns the text as the column's kind formats
    // it.
    EXPECT_EQ(grid->GetText(1, 1), "1");
    EXPECT_EQ(grid->GetText(2, 1), "品0001");
    EXPECT_EQ(grid->GetText(3, 1), "1,000");
    EXPECT_EQ(grid->GetText(3, 7), "-7,000") << "negative amounts keep their sign";
    // 1000 is not a multiple of 7, so row 1000 holds +1,000,000, with its thousands grouped.
    EXPECT_EQ(grid->GetText(3, 1000), "1,000,000");
    EXPECT_EQ(grid->GetText(4, 3), "1") << "a Yes (-1) is a ticked box";
    EXPECT_EQ(grid->GetText(4, 4), "0");
    EXPECT_EQ(grid->GetText(5, 2), "") << "Null shows empty";
    EXPECT_EQ(grid->GetText(2, 777), "品0777") << "a row far below the first window";
    EXPECT_EQ(grid->GetText(6, 1), std::nullopt) << "no such column";
    EXPECT_EQ(grid->GetText(1, 0), std::nullopt) << "the header row has no cell text";
    EXPECT_EQ(grid->GetText(1, kRows + 1), std::nullopt);
}

TEST_F(GridTest, ReadsOnlyTheRowsItShows) {
    std::set<int> filled;
    // The handler is called once per filled cell. Only the row is kept, and the set merges the
    // five calls each row makes.
    grid->Set_Data_Fill_Handler([&](int, int row) { filled.insert(row); });
    show_bound();
    // repaint paints at once, so the cells needed for the visible rows are filled before the next
    // line.
    grid->viewport()->repaint();
    ASSERT_FALSE(filled.empty());
    EXPECT_LE(filled.size(), static_cast<std::size_t>(pf::GridModel::kWindowRows))
        << "showing the top of 1000 rows reads one window, not every row";

    // Jumping to row 900 reads the window around it without reading the rows in between.
    grid->Set_TopRow(900);
    grid->viewport()->repaint();
    EXPECT_TRUE(filled.contains(900));
    EXPECT_FALSE(filled.contains(500)) << "rows scrolled past are never read";
}

TEST_F(GridTest, AGridOnScreenNeverBlocksWritersOfItsFile) {
    show_bound();
    // Moves the grid to row 400 so that it has read more than its first window before the writer
    // starts.
    grid->Set_TopRow(400);
    grid->viewport()->repaint();
    // Another connection, as the detail screen's save uses, writes at once
    // instead of waiting for the grid's read to end.
    db::Database writer(file);
    // An Immediate transaction takes the write lock at begin. The test expects begin and commit to
    // succeed with the grid showing rows it has already read.
    auto tx = writer.begin(db::TxMode::Immediate);
    writer.execute("UPDATE ITEMS SET NAME = ? WHERE ID = 1", {std::string("変更後")});
    EXPECT_NO_THROW(tx.commit());

    // The rows the grid already holds are not re-read until a refresh, which is why the new name
    // is checked only after it.
    data->Refresh();
    EXPECT_EQ(grid->GetText(2, 1), "変更後");
}

// The shut-down closes the screens and compacts the files at once, before
// the closed screens are deleted: a grid's data control must have let its
// file go by then.
TEST_F(GridTest, UnloadingTheScreenLetsTheFileGoAtOnce) {
    // This screen, not the fixture window, owns the control and grid, so unloading it is what must
    // release the file.
    auto* screen = new pf::Screen("B_List_Screen");
    auto* own_data = new pf::GridDataControl(screen);
    auto* own_grid = new pf::Grid(screen);
    own_grid->Set_Columns(item_columns());
    own_data->Set_ConnectionString(file.string());
    own_data->Set_RecordSource("SELECT * FROM ITEMS");
    own_grid->Set_DataSource(own_data);
    own_data->Refresh();
    ASSERT_EQ(own_grid->GetText(1, 1), "1");
    // After a refresh the control still holds its file, as in_use reports.
    EXPECT_TRUE(db::Database::in_use(file));

    // The grid is still alive after unload, because deletion waits for the deferred-delete events
    // sent at the end of the test.
    ASSERT_TRUE(screen->unload());
    EXPECT_FALSE(db::Database::in_use(file)) << "released before the screen is deleted";
    EXPECT_NO_THROW(db::Database::compact(file));
    // Row 900 has not been read yet, so showing it would need the file again. It reports no text
    // instead.
    EXPECT_EQ(own_grid->GetText(1, 900), std::nullopt) << "and not taken again by a late read";
    // Carries out the pending deletes so the screen and its children are gone before the fixture
    // removes the file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(GridTest, HeaderClickSortsByThatColumnAndAgainTheOtherWayOnlyWithUserColAction1) {
    show_bound();
    auto click_header = [&](int col) {
        QHeaderView* header = grid->horizontalHeader();
        // sectionViewportPosition takes a 0-based section, hence col - 1. The click lands 4 pixels
        // inside the section's left edge, at half the header's height.
        const QPoint at(header->sectionViewportPosition(col - 1) + 4, header->height() / 2);
        pf::simulate::mouse_click(header->viewport(), Qt::LeftButton, at);
        QApplication::processEvents();
    };

    click_header(3);
    EXPECT_EQ(grid->GetText(1, 1), "1") << "without UserColAction 1 a header click does nothing";

    grid->Set_UserColAction(1);
    // The most negative amount is -994,000, in row ID 994, so that record moves to row 1.
    click_header(3);  // amounts ascending: the most negative first
    EXPECT_EQ(grid->GetText(3, 1), "-994,000");
    EXPECT_EQ(grid->GetText(1, 1), "994");
    click_header(3);  // the other way round
    EXPECT_EQ(grid->GetText(3, 1), "1,000,000");
    // A click on another column sorts by that column. The padded names put 品0001 first.
    click_header(2);
    EXPECT_EQ(grid->GetText(2, 1), "品0001");
    EXPECT_EQ(grid->GetText(2, kRows), "品1000");
    EXPECT_EQ(grid->MaxRows(), kRows) << "sorting keeps every row";

    // A refresh drops the header sort.
    data->Refresh();
    EXPECT_EQ(grid->GetText(1, 1), "1") << "a refresh shows the query's own order again";
}

TEST_F(GridTest, TopRowAndSearchColFindRowsAnywhereInTheResult) {
    show_bound();
    grid->Set_TopRow(640);
    EXPECT_EQ(grid->TopRow(), 640);

    struct Case {
        int col, row1, row2;
        std::string text;
        int expected;
    };
    // SearchCol(col, row1, row2, text) returns the row whose shown text equals text exactly, or
    // -1. Column 3 is matched in its formatted form, "-7,000" for row 7. Row range 846 to 1000
    // excludes 845.
    const Case cases[] = {
        {1, 1, kRows, "1", 1},        {1, 1, kRows, "845", 845},                           // beyond several windows
        {1, 1, kRows, "84", 84},                                                           // exact, not a prefix of 845
        {2, 1, kRows, "品0999", 999}, {3, 1, kRows, "-7,000", 7},                          // as the cell shows it
        {1, 846, kRows, "845", -1},                                                        // outside the range
        {1, 1, kRows, "1001", -1},    {1, 1, kRows, "", -1},      {9, 1, kRows, "1", -1},  // no such column
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid->SearchCol(c.col, c.row1, c.row2, c.text), c.expected) << c.col << " " << c.text;
}

TEST_F(GridTest, DataFillEventColoursRowsAsTheyAreFilledLeftToRight) {
    std::vector<std::pair<int, int>> calls;
    // The handler is called for each cell of a row, from column 1 to 5. Row 3 has FLAG -1, so its
    // column 4 box is ticked and the whole row takes the colour.
    grid->Set_Data_Fill_Handler([&](int col, int row) {
        calls.emplace_back(col, row);
        // The row's cells can be read while it is being filled.
        if (col == 4 && grid->Cell_Checked(4, row)) grid->Set_Row_Color(row, pf::rgb(230, 255, 255));
    });
    show_bound();
    grid->viewport()->repaint();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ((std::vector<std::pair<int, int>>(calls.begin(), calls.begin() + 5)),
              (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));

    // back_color takes (column, row). Row 2 has no tick, so column 1 keeps its own colour and
    // column 2 has none.
    EXPECT_EQ(grid->grid_model()->back_color(2, 3), pf::rgb(230, 255, 255));
    EXPECT_EQ(grid->grid_model()->back_color(1, 3), pf::rgb(230, 255, 255)) << "the whole row";
    EXPECT_EQ(grid->grid_model()->back_color(1, 2), pf::rgb(255, 236, 223)) << "the column's colour elsewhere";
    EXPECT_EQ(grid->grid_model()->back_color(2, 2), std::nullopt);

    const std::size_t before = calls.size();
    grid->viewport()->repaint();
    // Rows already filled are not filled again by a repaint.
    EXPECT_EQ(calls.size(), before) << "a row is filled once until the rows are reloaded";
}

TEST_F(GridTest, CheckBoxClickRaisesButtonClickedAndKeepsTheTick) {
    show_bound();
    QSignalSpy clicked(grid, &pf::Grid::ButtonClicked);
    // Model index (0, 3) is grid column 4, row 1. Its FLAG is 0, so the click ticks it.
    const QRect cell = grid->visualRect(grid->model()->index(0, 3));
    pf::simulate::mouse_click(grid->viewport(), Qt::LeftButton, cell.center());
    QApplication::processEvents();
    ASSERT_EQ(clicked.count(), 1);
    // ButtonClicked carries column, row and the new tick state.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 4);
    EXPECT_EQ(clicked.at(0).at(1).toInt(), 1);
    EXPECT_EQ(clicked.at(0).at(2).toBool(), true);
    EXPECT_TRUE(grid->Cell_Checked(4, 1));

    grid->Set_Cell_Checked(4, 1, false);
    EXPECT_EQ(grid->GetText(4, 1), "0");
    EXPECT_EQ(clicked.count(), 1) << "code that sets a tick raises no click";

    // A locked column only shows its ticks.
    std::vector<pf::GridColumn> columns = item_columns();
    // Index 3 is the check box column. Setting the columns again keeps the grid bound, so row 2
    // still reads from the data.
    columns[3].locked = true;
    grid->Set_Columns(columns);
    QApplication::processEvents();
    // Row 2's FLAG is 0, so the box starts unticked.
    const bool before = grid->Cell_Checked(4, 2);
    pf::simulate::mouse_click(grid->viewport(), Qt::LeftButton, grid->visualRect(grid->model()->index(1, 3)).center());
    QApplication::processEvents();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(grid->Cell_Checked(4, 2), before);
}

// A double click as the window system delivers it: press, release, press,
// double click, release.
void double_click(QWidget* target, QPoint at) {
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    // The double-click event is built by hand and sent at once, between the second press and
    // release, to match the order the window system uses.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(target, &dbl);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

TEST_F(GridTest, RowPickReportsColumnAndRowAndRowZeroForTheHeader) {
    show_bound();
    QSignalSpy picked(grid, &pf::Grid::RowPick);
    // Model index (2, 1) is grid column 2, row 3. RowPick carries column, then row, and also moves
    // the active cell there.
    const QRect cell = grid->visualRect(grid->model()->index(2, 1));
    double_click(grid->viewport(), cell.center());
    ASSERT_GE(picked.count(), 1);
    EXPECT_EQ(picked.last().at(0).toInt(), 2);
    EXPECT_EQ(picked.last().at(1).toInt(), 3);
    EXPECT_EQ(grid->ActiveRow(), 3);
    EXPECT_EQ(grid->ActiveCol(), 2);

    // Set_ActiveCell takes (column, row). Enter then picks row 5 without a click.
    grid->Set_ActiveCell(1, 5);
    pf::simulate::key_click(grid, Qt::Key_Return);
    EXPECT_EQ(picked.last().at(1).toInt(), 5) << "Enter picks the current row";

    QHeaderView* header = grid->horizontalHeader();
    double_click(header->viewport(), QPoint(header->sectionViewportPosition(0) + 4, header->height() / 2));
    EXPECT_EQ(picked.last().at(1).toInt(), 0);
}

TEST_F(GridTest, RowsBeyondTheRecordsAreBlankRowsForCode) {
    show_bound();
    // Rows past RecordCount are blank, and only code fills them.
    grid->Set_MaxRows(kRows + 3);
    EXPECT_EQ(grid->GetText(2, kRows + 2), "");
    grid->SetText(2, kRows + 2, "手入力");
    // A text set by code overrides the bound cell in that column only. Column 3 of row 5 still
    // shows its record's 5,000.
    grid->SetText(2, 5, "上書き");
    EXPECT_EQ(grid->GetText(2, kRows + 2), "手入力");
    EXPECT_EQ(grid->GetText(2, 5), "上書き");
    EXPECT_EQ(grid->GetText(3, 5), "5,000");

    // Shrinking to kRows + 1 drops row kRows + 2. Growing the grid again gives a blank row.
    grid->Set_MaxRows(kRows + 1);
    grid->Set_MaxRows(kRows + 3);
    EXPECT_EQ(grid->GetText(2, kRows + 2), "") << "rows cut off lose their texts";

    data->Refresh();
    EXPECT_EQ(grid->MaxRows(), kRows) << "the rows follow a refresh of the data control";
    EXPECT_EQ(grid->GetText(2, 5), "品0005") << "texts set by code go with the old rows";
}

TEST_F(GridTest, UnboundGridHoldsWhatCodePutsInIt) {
    // The columns have empty field names, so nothing is bound. The first column is given no kind.
    grid->Set_Columns({{"日", "", 3}, {"件数", "", 6, pf::GridCellKind::Amount}});
    grid->Set_MaxRows(31);
    // The grid has 31 rows, so row 31 is the last valid row.
    grid->SetText(1, 31, "31");
    grid->SetText(2, 31, "12345");
    // The colour is set on one cell only, so column 1 of the same row stays uncoloured.
    grid->Set_Cell_Color(2, 31, pf::rgb(210, 255, 151));
    EXPECT_EQ(grid->GetText(1, 31), "31");
    EXPECT_EQ(grid->GetText(2, 31), "12345") << "a text set by code is kept as given";
    EXPECT_EQ(grid->GetText(1, 1), "");
    EXPECT_EQ(grid->grid_model()->back_color(2, 31), pf::rgb(210, 255, 151));
    EXPECT_EQ(grid->grid_model()->back_color(1, 31), std::nullopt);
}

TEST_F(GridTest, QueryWithParametersAndAnEmptyResultShowsNoRows) {
    grid->Set_DataSource(data);
    // The pattern matches names with a literal percent sign, which no name has. The result is
    // empty, so the grid has no rows and every search returns -1.
    data->Set_RecordSource("SELECT * FROM ITEMS WHERE NAME LIKE ? ESCAPE '\\'", {std::string("%\\%%")});
    data->Refresh();
    EXPECT_EQ(data->RecordCount(), 0);
    EXPECT_EQ(grid->MaxRows(), 0);
    EXPECT_EQ(grid->GetText(1, 1), std::nullopt);
    EXPECT_EQ(grid->SearchCol(1, 1, 10, "1"), -1);

    data->Set_RecordSource("SELECT * FROM ITEMS WHERE ID <= ?", {std::int64_t{250}});
    data->Refresh();
    EXPECT_EQ(grid->MaxRows(), 250);
    EXPECT_EQ(grid->GetText(1, 250), "250");

    // A count source of its own is what the control counts by, across
    // refreshes, until the record source changes.
    data->Set_CountSource("SELECT count(*) FROM ITEMS WHERE ID <= ?", {std::int64_t{240}});
    data->Refresh();
    data->Refresh();
    EXPECT_EQ(data->RecordCount(), 240);
    data->Set_RecordSource("SELECT * FROM ITEMS WHERE ID <= ?", {std::int64_t{5}});
    data->Refresh();
    EXPECT_EQ(data->RecordCount(), 5);
}

TEST_F(GridTest, FailingQueryIsReportedAndLeavesAnEmptyGrid) {
    grid->Set_DataSource(data);
    data->Set_RecordSource("SELECT * FROM NO_SUCH_TABLE");
    // Refresh passes the DbError on to the caller, and leaves the count and the grid's rows at 0.
    EXPECT_THROW(data->Refresh(), db::DbError);
    EXPECT_EQ(data->RecordCount(), 0);
    EXPECT_EQ(grid->MaxRows(), 0);
}

TEST_F(GridTest, RecordsDeletedAfterTheCountShowBlankInsteadOfFailing) {
    show_bound();
    db::Database other(file);
    // This runs without a transaction, so it commits at once, after the grid has counted 1000 rows
    // but before it has read row 700.
    other.execute("DELETE FROM ITEMS WHERE ID > 500");
    grid->Set_TopRow(700);
    grid->viewport()->repaint();
    EXPECT_EQ(grid->GetText(2, 700), "");
    EXPECT_EQ(grid->GetText(2, 400), "品0400");
}

TEST_F(GridTest, ReDrawOffStopsPaintingUntilSwitchedOn) {
    show_bound();
    // Set_ReDraw switches Qt's updatesEnabled on the grid, so a refresh made in between is not
    // painted.
    grid->Set_ReDraw(false);
    EXPECT_FALSE(grid->updatesEnabled());
    data->Refresh();
    grid->Set_ReDraw(true);
    EXPECT_TRUE(grid->updatesEnabled());
    EXPECT_TRUE(grid->ReDraw());
}

TEST(GridFormat, ValuesOfEachKind) {
    using K = pf::GridCellKind;
    struct Case {
        db::Value value;
        K kind;
        std::string expected;
    };
    // Strings of digits under Amount are grouped, and other strings pass through unchanged. Text
    // keeps leading zeros, and 3.0 shows as "3". Null is empty, except for a check box, where it
    // shows 0. INT64_MIN, whose magnitude does not fit in int64, still shows all its digits.
    const Case cases[] = {
        {std::int64_t{0}, K::Amount, "0"},
        {std::int64_t{999}, K::Amount, "999"},
        {std::int64_t{1000}, K::Amount, "1,000"},
        {std::int64_t{11111103}, K::Amount, "11,111,103"},
        {std::int64_t{123456}, K::Amount, "123,456"},
        {std::int64_t{-99999}, K::Amount, "-99,999"},
        {std::int64_t{-1234567}, K::Amount, "-1,234,567"},
        {std::int64_t{INT64_MIN}, K::Amount, "-9,223,372,036,854,775,808"},
        {std::int64_t{1234567}, K::Number, "1234567"},
        {2.5, K::Number, "2.5"},
        {3.0, K::Text, "3"},
        {std::string("1234"), K::Amount, "1,234"},
        {std::string("ｱｲｳ"), K::Amount, "ｱｲｳ"},
        {std::string("03"), K::Text, "03"},
        {db::Null{}, K::Amount, ""},
        {db::Null{}, K::CheckBox, "0"},
        {std::int64_t{-1}, K::CheckBox, "1"},
        {std::string("True"), K::CheckBox, "1"},
        {std::string("0"), K::CheckBox, "0"},
    };
    // The expected text labels each failing case.
    for (const Case& c : cases) EXPECT_EQ(pf::GridModel::format_value(c.value, c.kind), c.expected) << c.expected;
}

}  // namespace
